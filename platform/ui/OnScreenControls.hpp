#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/ui/Widgets.hpp"

namespace platform {

/// Base of the on-screen driving controls: a widget that follows one pointer (the mouse or a finger) and
/// publishes an input axis through platform::input().setRaw under a source name of its own, so that several
/// controls and the keyboard add up as separate sources. Pointer positions are reference px (1920×1080 frame,
/// y down). The state logic runs without a window; the window system feeds it pointers and draws it.
class OnScreenControl : public Widget {
public:
    static constexpr int kNoPointer = -1000;

    std::string axis = "Horizontal";  ///< Axis this control publishes.

    /// A pointer went down at (x, y); true when this control takes it (inside, usable, not already held).
    virtual bool pointerDown(int pointerId, float x, float y) = 0;
    virtual void pointerMove(int /*pointerId*/, float /*x*/, float /*y*/) {}
    virtual void pointerUp(int pointerId) = 0;
    /// Once a frame, after the pointers: springs back and publishes the axis.
    virtual void tick(float /*seconds*/) {}
    /// The raw value this control gives its axis now, −1..1.
    virtual float value() const = 0;

    bool held() const { return m_pointer != kNoPointer; }
    /// True when (x, y) lies on the control.
    virtual bool contains(float x, float y) const;
    /// Hidden controls let go of their pointer and their axis.
    void onActiveChanged(bool activeInHierarchy) override;

protected:
    /// The source name under which this control writes its axis.
    std::string source() const;
    void publish() const;
    /// Lets go without running bindings (the control was hidden).
    virtual void drop();

    int m_pointer = kNoPointer;
};

/// A steering wheel: drag around its centre to turn it up to ±maxAngleDegrees; it springs back to the centre
/// when let go. Publishes angle / maxAngleDegrees (right, clockwise on the screen, is positive). While no finger
/// holds it, it is drawn turned as far as the steering axis is, whatever steers (keys, a controller, arrows).
class SteeringWheel final : public OnScreenControl {
public:
    float maxAngleDegrees = 200.0f;         ///< Wheel turn for full lock, degrees, > 0.
    float returnDegreesPerSecond = 500.0f;  ///< Spring-back speed when released, degrees/s, > 0.

    /// Current turn, degrees, −maxAngleDegrees..maxAngleDegrees; positive is clockwise.
    float angle() const { return m_angle; }
    /// The turn drawn, degrees: the finger's while held, else the "Horizontal" axis at full lock scale.
    float shownAngle() const { return m_shown; }
    float value() const override;
    bool contains(float x, float y) const override;
    bool pointerDown(int pointerId, float x, float y) override;
    void pointerMove(int pointerId, float x, float y) override;
    void pointerUp(int pointerId) override;
    void tick(float seconds) override;

    static void describe(Describer<SteeringWheel>& d);

protected:
    void drop() override;

private:
    float pointerAngle(float x, float y) const;  ///< Degrees about the centre, clockwise from +x (y down).
    float m_angle = 0.0f;
    float m_shown = 0.0f;
    float m_lastPointerAngle = 0.0f;
};

/// A button that holds its axis at `holdValue` while pressed and at 0 otherwise, with press and release
/// bindings (the rear lights bind to a pedal's). Base of the arrow buttons and the pedals.
class AxisButton : public OnScreenControl {
public:
    std::vector<Binding> onPress;    ///< Run when a pointer goes down on it (in the input phase).
    std::vector<Binding> onRelease;  ///< Run when that pointer comes up, wherever.

    bool pointerDown(int pointerId, float x, float y) override;
    void pointerUp(int pointerId) override;
    float value() const override { return held() ? holdValue() : 0.0f; }
    void tick(float /*seconds*/) override { publish(); }
    /// The axis value while held.
    virtual float holdValue() const = 0;

protected:
    void drop() override;
};

/// A left or right arrow button for steering ("Horizontal" −1 or +1 while held).
class ArrowButton final : public AxisButton {
public:
    std::string direction = "right";  ///< left or right.
    float holdValue() const override { return direction == "left" ? -1.0f : 1.0f; }
    static void describe(Describer<ArrowButton>& d);
};

/// A pedal: accelerate ("Vertical" +1 while held) or reverse (−1).
class Pedal final : public AxisButton {
public:
    std::string kind = "accelerate";  ///< accelerate or reverse.
    Pedal() { axis = "Vertical"; }
    float holdValue() const override { return kind == "reverse" ? -1.0f : 1.0f; }
    static void describe(Describer<Pedal>& d);
};

/// Routes pointers to the on-screen controls of a scene: a pointer goes to the topmost usable control under it
/// (the last in scene order) and stays with it until it comes up. A widget drawn above the control that takes
/// pointers itself (a button, a visible panel: a menu over the driving screen) keeps it from the control. A
/// hold button (Button::hold) is served as a control: pressed when a pointer goes down on it, released when that
/// pointer comes up, whatever the other pointers do.
class OnScreenRouter {
public:
    /// A panel at most this opaque is a layout box: pointers pass through it (the widgets' own rule).
    static constexpr float kSeeThroughAlpha = 0.05f;

    void pointerDown(Scene& scene, int pointerId, float x, float y);
    void pointerMove(int pointerId, float x, float y);
    void pointerUp(int pointerId);
    /// Ticks every control of the scene.
    void tick(Scene& scene, float seconds);
    /// True when the pointer is held by a control or a hold button (the widgets then ignore it).
    bool owns(int pointerId) const { return m_owner.count(pointerId) != 0 || m_held.count(pointerId) != 0; }
    /// Forgets every pointer (a new scene: its controls and buttons are gone).
    void clear() {
        m_owner.clear();
        m_held.clear();
    }

private:
    static bool takesPointer(const Widget& w, float x, float y);
    struct HeldButton {
        Button* button;
        bool over;  ///< The pointer is over the button now.
    };
    std::map<int, OnScreenControl*> m_owner;
    std::map<int, HeldButton> m_held;  ///< Hold buttons pressed by a pointer, by pointer id.
};

/// Headless twin of the window's pointer handling: only ticks the controls (spring-back, axes) each frame.
class OnScreenInputSystem final : public System {
public:
    void input(Scene& scene) override;
};

/// Registers SteeringWheel, ArrowButton and Pedal.
void registerOnScreenControls();

}  // namespace platform
