#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Registry.hpp"

namespace platform {

/// Base of the 2D widgets: a rectangle in the 1920×1080 reference frame (y down), relative to the nearest
/// ancestor widget (the screen when none). Shown while its object is active in the hierarchy.
class Widget : public Component {
public:
    float x = 0.0f;                   ///< Left edge, reference px from the parent widget's left edge.
    float y = 0.0f;                   ///< Top edge, reference px from the parent widget's top edge.
    float width = 100.0f;             ///< Reference px.
    float height = 50.0f;             ///< Reference px.
    Color color = Color::white();     ///< Tint of the background (panels, buttons) or of the text (labels).
    std::string anchor = "top-left";  ///< Where x/y measure from in the parent: top-left, top, top-right,
                                      ///< left, center, right, bottom-left, bottom, bottom-right.
    bool stretch = false;             ///< Width and height follow the parent's rectangle (the screen for a top-level
                                      ///< widget) less `margin` on each side; width and height are then ignored.
    float margin = 0.0f;              ///< Reference px kept free on each side of a stretched widget.

    /// The rectangle in screen reference px after anchors and parents: x, y, width, height.
    void screenRect(float& outX, float& outY, float& outW, float& outH) const;

    /// Size of the whole screen in reference px: 1920×1080, or wider / taller when the window has another
    /// shape (the window system sets it each frame; the reference frame is scaled to fit the shorter side).
    static void setCanvasSize(float width, float height);
    static float canvasWidth();
    static float canvasHeight();

    template <class T>
    static void describeWidget(Describer<T>& d) {
        d.field("x", &T::x).field("y", &T::y).field("width", &T::width).field("height", &T::height);
        d.field("color", &T::color).field("anchor", &T::anchor);
        d.field("stretch", &T::stretch).field("margin", &T::margin);
    }
};

/// A panel or image: a filled, rounded rectangle, optionally with an image (texture name).
class Panel final : public Widget {
public:
    std::string image;        ///< Texture name, empty for a plain colour.
    float cornerRadius = 16;  ///< Reference px.
    static void describe(Describer<Panel>& d);
};

/// A text label.
class Label final : public Widget {
public:
    std::string text;
    std::string textKey;           ///< Message key: the text follows the player's language. Empty: `text` as set.
    int fontSize = 36;             ///< Reference px.
    std::string align = "center";  ///< left, center, right.
    static void describe(Describer<Label>& d);
};

/// A push button. Press and release bindings run when the player's finger goes down / up on it; click
/// bindings when it comes up over the button. Behaviours on the button's object get onButtonPress/Release.
class Button final : public Widget {
public:
    std::string text;
    std::string textKey;       ///< Message key: the text follows the player's language. Empty: `text` as set.
    int fontSize = 36;         ///< Reference px.
    bool interactable = true;  ///< A button that is not interactable is greyed and ignores the player.
    std::string shortcut;      ///< A keyboard key that holds the button while it is down ("Space"); empty: none.
    /// A button held while driving (the hand brake): like the pedals it gets a finger of its own, down to up,
    /// through the on-screen controls' router, beside the fingers on the other controls. Its click bindings run
    /// when that finger lifts over it.
    bool hold = false;
    std::vector<Binding> onClick;
    std::vector<Binding> onPress;
    std::vector<Binding> onRelease;
    bool pressed = false;  ///< Held down right now.

    /// The player presses and releases over the button: press() then release(true), so the click bindings
    /// run only if the button is still usable. `overrideArg` replaces the click bindings' arguments when it has
    /// a kind. False (nothing runs) when inactive or not interactable.
    bool click(const OpArg& overrideArg = {});
    bool press();
    /// Lifts the finger; `inside` true runs the click bindings too.
    bool release(bool inside = true);
    bool usable() const;

    void onLoaded() override;
    static void describe(Describer<Button>& d);

private:
    bool releaseWith(bool inside, const OpArg& clickArg);
};

/// A dropdown (combo box) of texts; `value` is the chosen index.
class Dropdown final : public Widget {
public:
    std::vector<std::string> options;
    int value = 0;
    int fontSize = 32;
    std::vector<Binding> onValueChanged;  ///< Run after the player picks an entry (int argument: the index).
    /// The player picks entry `index`; false when out of range or the widget is inactive.
    bool select(int index);
    static void describe(Describer<Dropdown>& d);
};

/// A horizontal slider.
class Slider final : public Widget {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;
    bool wholeNumbers = false;
    std::vector<Binding> onValueChanged;  ///< Run after the value changed (float argument: the value).
    /// The player drags to `v` (clamped to the range); false when the widget is inactive.
    bool slide(float v);
    static void describe(Describer<Slider>& d);
};

/// A one-line text input field. The limit counts characters (UTF-8 code points), not bytes.
class InputField final : public Widget {
public:
    std::string text;
    std::string placeholder;
    std::string placeholderKey;  ///< Message key of the placeholder (follows the language); empty: as set.
    int characterLimit = 0;      ///< 0 = no limit.
    int fontSize = 36;
    std::vector<Binding> onEndEdit;  ///< Run when the player confirms the text.
    /// Set by a behaviour: what the field keeps of a text typed into it (before the character limit), with the
    /// characters it refuses appended to `refused`. Runs on every edit as the player types.
    std::function<std::string(const std::string& typed, std::string& refused)> filter;
    std::string refused;  ///< What the filter refused last.
    int refusals = 0;     ///< Counts the edits in which the filter refused something.

    /// The field's text for `t`: filtered, then cut at the limit. Notes what the filter refused.
    std::string accept(const std::string& t);
    /// The player types `t` (filtered, cut at the limit) and confirms; false when inactive.
    bool type(const std::string& t);
    static void describe(Describer<InputField>& d);
};

/// A text drawn in the 3D world on its object's transform (number plates, signs); local +z faces the reader.
class Text3D final : public Component {
public:
    std::string text;
    std::string textKey;         ///< Message key: the text follows the player's language. Empty: `text` as set.
    float characterSize = 0.1f;  ///< Height of a capital letter, m.
    /// Widest the text may be, m (0: no limit): a longer text is drawn smaller as a whole, so that a number
    /// plate of the player's own stays on its plate.
    float maxWidth = 0.0f;
    Color color = Color::black();
    std::string align = "center";
    static void describe(Describer<Text3D>& d);
};

/// Shows or hides a scene object from a widget binding (a confirmation panel, a sub-menu); no game logic.
class ActiveSwitch final : public Component {
public:
    Object* target = nullptr;  ///< The object switched; its own object when unset.
    void show();
    void hide();
    static void describe(Describer<ActiveSwitch>& d);
};

/// Sets the text of every widget of `scene` that has a message key to that message in the player's language.
void applyTextKeys(Scene& scene);

/// Whether the widget catches a pointer that lands on it: everything but labels and see-through panels (the
/// drawing gives a visible panel the pointer, so that what lies under it is not hit).
bool takesPointer(const Widget& w);
/// The topmost widget, active in the hierarchy, that catches a pointer at (x, y) reference px (the last one in
/// scene order, as drawn); null when none does.
Widget* pointerTargetAt(const Scene& scene, float x, float y);

/// Number of UTF-8 code points in `s`: every byte that is not a continuation byte (10xxxxxx) starts one.
std::size_t utf8Length(const std::string& s);
/// `s` cut after `maxChars` code points.
std::string utf8Truncate(const std::string& s, std::size_t maxChars);

/// Registers the widget types.
void registerUi();

}  // namespace platform
