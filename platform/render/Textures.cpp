/*
 * Makes the named tiling textures by formula, loads other pictures from the assets folder, and
 * halves images for mip levels. The first request, from either prefetchGeneratedTextures or
 * loadNamedImage, starts one task per generated name and keeps the results in a map for the life
 * of the process. loadNamedImage waits for the task of its name and copies the picture out; other
 * names go on to the image file. The map is filled under a mutex and not changed afterwards, so
 * callers read it without the lock.
 */
#include "platform/render/Textures.hpp"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <mutex>

namespace platform {

namespace {

// Side of a texture in pixels. The pattern periods below (32, 64 and 128) and the noise cell
// counts divide it evenly, which is what makes the edges meet when the texture repeats.
constexpr int kSize = 256;

/// Tiling value noise in [0, 1] with `cells` cells across the texture (a power of two, so that wrapping the
/// lattice is a mask).
float valueNoise(float x, float y, int cells, std::uint32_t seed) {
    // Gives a lattice point a repeatable value from its coordinates and the seed. The arithmetic
    // is unsigned because it is meant to wrap around; the low 16 bits divided by 65535 give 0 to
    // 1.
    auto hash = [seed](int ix, int iy) {
        std::uint32_t h = static_cast<std::uint32_t>(ix) * 374761393u + static_cast<std::uint32_t>(iy) * 668265263u +
                          seed * 2246822519u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
    };
    const float fx = x * static_cast<float>(cells) / kSize, fy = y * static_cast<float>(cells) / kSize;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    // Smoothed weights with no slope at the lattice points, so cell borders do not show as
    // creases: 0.25 becomes 0.15625, and 0.5 stays 0.5.
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const int wrap = cells - 1;
    // Wrapping makes the right edge blend into the left one. With 8 cells, x = 248 gives fx =
    // 7.75, between lattice columns 7 and 8, and 8 & 7 is column 0.
    auto at = [&](int ix, int iy) { return hash(ix & wrap, iy & wrap); };
    const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Adds five layers of noise, from 8 to 128 cells, each finer one at 0.55 times the strength of the
// last. Dividing by the summed strengths keeps the result in 0 to 1, and the seed differs per
// layer so that their patterns do not line up.
float fractal(float x, float y, std::uint32_t seed) {
    float v = 0, amp = 0.5f, total = 0;
    for (int cells = 8; cells <= 128; cells *= 2) {
        v += valueNoise(x, y, cells, seed + static_cast<std::uint32_t>(cells)) * amp;
        total += amp;
        amp *= 0.55f;
    }
    return v / total;
}

std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

bool generateTexture(const std::string& name, Image& out) {
    // The name is looked at once, not per pixel.
    enum class Kind { Checker, Asphalt, Grass, Dirt, Concrete, Bricks, Stripes, Noise, Tread };
    // Built once and then only read. Several worker threads may arrive here together; C++ lets one
    // of them initialise a function's static while the others wait.
    static const std::map<std::string, Kind, std::less<>> kKinds = {
        {"checker", Kind::Checker}, {"asphalt", Kind::Asphalt},   {"grass", Kind::Grass},
        {"dirt", Kind::Dirt},       {"concrete", Kind::Concrete}, {"bricks", Kind::Bricks},
        {"stripes", Kind::Stripes}, {"noise", Kind::Noise},       {"tread", Kind::Tread}};
    const auto found = kKinds.find(name);
    if (found == kKinds.end()) {
        // An unknown name empties the image, so no earlier picture is left in it.
        out = Image{};
        return false;
    }
    const Kind kind = found->second;
    out.width = out.height = kSize;
    // Fills everything with 255; `put` writes only red, green and blue, so alpha stays opaque.
    out.rgba.assign(static_cast<std::size_t>(kSize) * kSize * 4, 255);
    auto put = [&](int x, int y, float r, float g, float b) {
        std::uint8_t* p = &out.rgba[(static_cast<std::size_t>(y) * kSize + x) * 4];
        p[0] = byte(r), p[1] = byte(g), p[2] = byte(b);
    };
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            if (kind == Kind::Checker) {
                // Eight squares a side; the even number lets the pattern continue across the
                // edges.
                const float v = ((x / 32 + y / 32) % 2) ? 1.0f : 0.55f;
                put(x, y, v, v, v);
            } else if (kind == Kind::Asphalt) {
                const float n = fractal(fx, fy, 11);
                const float grain = valueNoise(fx, fy, 128, 5);
                const float v = 0.8f + (n - 0.5f) * 0.14f + (grain - 0.5f) * 0.1f;
                put(x, y, v, v, v * 1.02f);
            } else if (kind == Kind::Grass) {
                const float n = fractal(fx, fy, 21), blades = valueNoise(fx, fy, 128, 7);
                put(x, y, 0.75f + (n - 0.5f) * 0.5f, 0.85f + (n - 0.5f) * 0.3f + (blades - 0.5f) * 0.2f,
                    0.7f + (n - 0.5f) * 0.3f);
            } else if (kind == Kind::Dirt) {
                const float n = fractal(fx, fy, 31);
                put(x, y, 0.8f + (n - 0.5f) * 0.5f, 0.75f + (n - 0.5f) * 0.45f, 0.7f + (n - 0.5f) * 0.4f);
            } else if (kind == Kind::Concrete) {
                const float n = fractal(fx, fy, 41);
                // Only the left and top edges are drawn, as the next tile supplies the other two;
                // repeated tiles then share one seam 2 pixels wide.
                const bool seam = x < 2 || y < 2;
                const float v = seam ? 0.62f : 0.86f + (n - 0.5f) * 0.22f;
                put(x, y, v, v, v);
            } else if (kind == Kind::Bricks) {
                const int row = y / 32;
                // Odd rows shift by half a brick. At x = 40, y = 40 the row is 1 and bx = (40 +
                // 32) % 64 = 8, past the 3 pixels of mortar, so this is brick.
                const int bx = (x + (row % 2) * 32) % 64;
                const bool mortar = (y % 32) < 3 || bx < 3;
                const float n = fractal(fx, fy, 51) - 0.5f;
                if (mortar) put(x, y, 0.85f, 0.84f, 0.8f);
                else put(x, y, 0.72f + n * 0.25f, 0.38f + n * 0.15f, 0.3f + n * 0.1f);
            } else if (kind == Kind::Stripes) {
                // A road surface with a dashed line along v at u = 0 (the middle of a road centred on its object).
                const float n = fractal(fx, fy, 61);
                const float grain = valueNoise(fx, fy, 128, 9);
                float v = 0.8f + (n - 0.5f) * 0.14f + (grain - 0.5f) * 0.1f;
                const bool line = (x < 4 || x >= kSize - 4) && (y % 128) < 80;
                if (line) put(x, y, 1.0f, 1.0f, 0.95f);
                else put(x, y, v, v, v);
            } else if (kind == Kind::Noise) {
                const float v = 0.7f + (fractal(fx, fy, 71) - 0.5f) * 0.6f;
                put(x, y, v, v, v);
            } else {  // tread
                // Each band of 32 rows moves the upright groove 16 pixels, so it returns to its
                // place after four bands and the 8 bands of a tile join up.
                const bool groove = (y % 32) < 6 || ((x + (y / 32) * 16) % 64) < 5;
                const float v = groove ? 0.45f : 1.0f;
                put(x, y, v, v, v);
            }
        }
    return true;
}

namespace {

using GeneratedImage = std::shared_future<std::shared_ptr<const Image>>;

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr auto kMakeOn = std::launch::deferred;  // no threads in this build: each is made where first asked for
#else
constexpr auto kMakeOn = std::launch::async;
#endif

std::mutex g_generatedMutex;
std::map<std::string, GeneratedImage, std::less<>>* g_generated = nullptr;  ///< Made at the first call, kept.

/// The process's copies of the generated textures, each made on a worker thread of its own.
const std::map<std::string, GeneratedImage, std::less<>>& generatedImages() {
    // Held only while the tasks are started, not while the pictures are made; waiting happens on
    // the future of the name wanted.
    std::lock_guard lock(g_generatedMutex);
    if (!g_generated) {
        // Never freed: worker threads may still be filling it while the process exits.
        g_generated = new std::map<std::string, GeneratedImage, std::less<>>();
        for (const char* name :
             {"checker", "asphalt", "grass", "dirt", "concrete", "bricks", "stripes", "noise", "tread"})
            (*g_generated)[name] = std::async(kMakeOn, [n = std::string(name)] {
                                       auto img = std::make_shared<Image>();
                                       // A null pointer marks a failed picture; loadNamedImage
                                       // then goes on to its other sources.
                                       if (!generateTexture(n, *img)) img.reset();
                                       return std::shared_ptr<const Image>(std::move(img));
                                   }).share();
    }
    return *g_generated;
}

}  // namespace

void prefetchGeneratedTextures() { generatedImages(); }

// A generated texture wins over a file of the same name. On failure `out` is left empty, because
// the generateTexture call below clears it for an unknown name.
bool loadNamedImage(const std::string& name, const std::string& assetsDir, Image& out, std::string& tried) {
    const auto& generated = generatedImages();
    // get() blocks until the picture is finished, or makes it right here in a build with deferred
    // tasks. The caller gets its own copy, so changing it leaves the shared one alone.
    if (auto it = generated.find(name); it != generated.end())
        if (const std::shared_ptr<const Image>& img = it->second.get()) {
            out = *img;
            return true;
        }
    if (generateTexture(name, out)) return true;
    tried = (std::filesystem::path(assetsDir) / name).string();
    int w = 0, h = 0, n = 0;
    // The final 4 asks for RGBA whatever the file holds, which the copy below relies on; `n` only
    // receives the file's own channel count. An empty `assetsDir` skips the file.
    unsigned char* data = assetsDir.empty() ? nullptr : stbi_load(tried.c_str(), &w, &h, &n, 4);
    if (!data) return false;
    out.width = w;
    out.height = h;
    out.rgba.assign(data, data + static_cast<std::size_t>(w) * h * 4);
    // stb_image allocated the pixels, so they go back to it once copied.
    stbi_image_free(data);
    return true;
}

// Both sides must be at least 1, and `pixels` must hold width * height * channels bytes with no
// padding between rows.
std::vector<std::uint8_t> halfSizeLevel(const std::uint8_t* pixels, int width, int height, int channels) {
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * channels);
    const auto at = [&](int x, int y, int c) {
        // Matters when a side is 1 pixel: the second sample, at 1, falls back to 0 instead of
        // reading outside the image.
        x = std::min(x, width - 1);
        y = std::min(y, height - 1);
        return static_cast<unsigned>(pixels[(static_cast<std::size_t>(y) * width + x) * channels + c]);
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c) {
                const unsigned sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                                     at(2 * x + 1, 2 * y + 1, c);
                // Adding 2 before dividing by 4 rounds to the nearest: 10, 11, 11 and 11 sum to
                // 43, and 45 / 4 gives 11 where plain division would give 10.
                out[(static_cast<std::size_t>(y) * w + x) * channels + c] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
    return out;
}

}  // namespace platform
