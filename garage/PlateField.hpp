#pragma once

#include "platform/core/Behaviour.hpp"

namespace platform {
class InputField;
class Label;
}  // namespace platform

namespace game {

/// The plate panel's field: opens with the stored plate (as much of it as a plate can show) and says which
/// characters it refused, the ones typed and the ones of an old stored plate alike.
class PlateField final : public platform::Behaviour {
public:
    static constexpr float kNoticeSeconds = 4.0f;

    platform::InputField* field = nullptr;  ///< The plate input field.
    platform::Label* notice = nullptr;      ///< Where refused characters are named.

    /// Bound to the plate button, after the panel opens: the field shows the stored plate.
    void showStored();
    void onFrame() override;
    static void describe(platform::Describer<PlateField>& d);

private:
    int m_seen = 0;          ///< The field's refusal count already told.
    float m_noticeLeft = 0;  ///< s
};

}  // namespace game
