// The browser build draws only into its page's canvas: there is no off-screen GL context to be had.
#include "platform/render/GlRenderer.hpp"

namespace platform {

struct OffscreenContext::Impl {};

OffscreenContext::OffscreenContext() : m_impl(std::make_unique<Impl>()) {}
OffscreenContext::~OffscreenContext() = default;

std::string OffscreenContext::create(bool) { return "the browser build draws only into its page's canvas"; }

void OffscreenContext::makeCurrent() {}

}  // namespace platform
