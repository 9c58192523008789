#pragma once

#include "platform/core/Behaviour.hpp"

namespace platform {
class Label;
}

namespace game {

/// The coin display: every frame its label reads "<caption>: <coins>", the caption being the label's text up
/// to its first colon. Needs a Label on its object.
class MoneyDisplay final : public platform::Behaviour {
public:
    void onStart() override;
    void onFrame() override;
    static void describe(platform::Describer<MoneyDisplay>& d);

private:
    platform::Label* m_text = nullptr;
};

}  // namespace game
