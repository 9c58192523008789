/*
 * Implements the behaviour of the widgets: where their rectangles lie, what a player's action does
 * to them, and which one a pointer hits. An action first checks that the widget can be used, then
 * changes its state, and then runs the bindings, so a binding sees the new state. Rectangles are
 * worked out on demand from the ancestors and the shared canvas size, so setCanvasSize() takes
 * effect at the next screenRect() call. The describe() functions name the fields of each type, and
 * registerUi() adds the types to the registry.
 */
#include "platform/ui/Widgets.hpp"

#include <algorithm>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Messages.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Scene.hpp"
#include "platform/ui/Input.hpp"
#include "platform/core/Object.hpp"

namespace platform {

namespace {

void runAll(const std::vector<Binding>& list, const OpArg& arg) {
    // Copy: an operation may deactivate or rebuild what holds the list.
    const std::vector<Binding> copy = list;
    for (const Binding& b : copy) b.invoke(arg);
}

// Shared by all scenes and widgets; the parent rectangle of a widget that has no ancestor widget.
float g_canvasWidth = 1920.0f;   ///< Reference px.
float g_canvasHeight = 1080.0f;  ///< Reference px.

}  // namespace

// A size of zero or less falls back to the 1920×1080 reference, each side on its own.
void Widget::setCanvasSize(float width, float height) {
    g_canvasWidth = width > 0 ? width : 1920.0f;
    g_canvasHeight = height > 0 ? height : 1080.0f;
}
float Widget::canvasWidth() { return g_canvasWidth; }
float Widget::canvasHeight() { return g_canvasHeight; }

// Finds the nearest ancestor that carries a widget, skipping plain objects, and lets it resolve
// its own rectangle by recursion. The same fraction then picks the anchor point in the parent and
// the pivot in this rectangle: a 300 wide widget anchored right with x = -20 on a 1920 canvas
// starts at 1920 - 300 - 20 = 1600.
void Widget::screenRect(float& outX, float& outY, float& outW, float& outH) const {
    float px = 0, py = 0, pw = g_canvasWidth, ph = g_canvasHeight;
    for (const Object* p = object().parent(); p; p = p->parent()) {
        if (const Widget* w = p->getComponent<Widget>()) {
            w->screenRect(px, py, pw, ph);
            break;
        }
    }
    float ax = 0, ay = 0;  // anchor point inside the parent, and the matching pivot of this rectangle
    // Matches all three right-hand anchors; the exact comparisons below cover the centred ones. A
    // name that matches nothing behaves as top-left.
    if (anchor.find("right") != std::string::npos) ax = 1;
    else if (anchor == "top" || anchor == "center" || anchor == "bottom") ax = 0.5f;
    if (anchor.rfind("bottom", 0) == 0) ay = 1;
    else if (anchor == "left" || anchor == "center" || anchor == "right") ay = 0.5f;
    // The clamp keeps a margin wider than half the parent from giving a negative size.
    const float w = stretch ? std::max(0.0f, pw - 2 * margin) : width;
    const float h = stretch ? std::max(0.0f, ph - 2 * margin) : height;
    // A stretched rectangle sits `margin` in from the anchored edge, so every anchor gives the same inset box.
    const float insetX = stretch ? margin * (1 - 2 * ax) : 0.0f;
    // The factor is 1, 0 or -1. With margin 20 in a 1080 high parent the height is 1040; anchored
    // at the bottom that gives 1080 - 1040 - 20 = 20, the same as from the top.
    const float insetY = stretch ? margin * (1 - 2 * ay) : 0.0f;
    outX = px + pw * ax - w * ax + x + insetX;
    outY = py + ph * ay - h * ay + y + insetY;
    outW = w;
    outH = h;
}

bool Button::usable() const { return interactable && object().activeInHierarchy(); }

// Clears an unrecognised key name after logging it, so that after loading the field holds a known
// key or nothing.
void Button::onLoaded() {
    if (!shortcut.empty() && !keyFromName(shortcut)) {
        logLine("ui", object().path() + ": unknown shortcut key \"" + shortcut + "\" (" + keyNames() +
                          "); the button has none");
        shortcut.clear();
    }
}

namespace {

/// Calls `hook` on the started behaviours of `o`, from a copy of the list: a hook may add a component to the
/// object or switch it off, and a behaviour on an object that is off gets no calls.
void tellBehaviours(Object& o, void (Behaviour::*hook)()) {
    std::vector<Behaviour*> list;
    // Behaviours that have not started yet are left out and get no hook.
    for (const auto& c : o.components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->started()) list.push_back(b);
    for (Behaviour* b : list)
        if (o.activeInHierarchy()) (b->*hook)();
}

}  // namespace

// Does not test `pressed`, so a second press runs the bindings again; UiSystem::input() checks the
// flag itself before it queues a shortcut's press.
bool Button::press() {
    if (!usable()) return false;
    // Set before the bindings run, so that one of them can already release the button.
    pressed = true;
    runAll(onPress, {});
    tellBehaviours(object(), &Behaviour::onButtonPress);
    return true;
}

bool Button::release(bool inside) { return releaseWith(inside, {}); }

// Checks only `pressed` at the start, not usable(): a button switched off while held still gets
// its release bindings and is not left down.
bool Button::releaseWith(bool inside, const OpArg& clickArg) {
    if (!pressed) return false;
    // Cleared first, so a release made from within a binding returns false instead of running the
    // list twice.
    pressed = false;
    runAll(onRelease, {});
    tellBehaviours(object(), &Behaviour::onButtonRelease);
    // Asked again here, because the release bindings or behaviours may have just hidden or
    // disabled the button; then no click runs.
    if (inside && usable()) runAll(onClick, clickArg);
    return true;
}

// True means the press was accepted. The click bindings may still not have run, for instance when
// a press binding hid the button.
bool Button::click(const OpArg& overrideArg) {
    // Exactly what a finger does: down, then up over the button.
    if (!press()) return false;
    releaseWith(true, overrideArg);
    return true;
}

// Picking the entry that is already chosen runs the bindings again. With no options, every index
// is refused.
bool Dropdown::select(int index) {
    if (!object().activeInHierarchy() || index < 0 || index >= static_cast<int>(options.size())) return false;
    value = index;
    runAll(onValueChanged, OpArg::ofInt(index));
    return true;
}

bool Slider::slide(float v) {
    if (!object().activeInHierarchy()) return false;
    // Sorting the two limits lets a slider run backwards: with minValue 10 and maxValue 0, a value
    // of 12 becomes 10.
    v = clampf(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    value = v;
    runAll(onValueChanged, OpArg::ofFloat(v));
    return true;
}

// The filter sees the whole text before the cut, so characters it drops do not use up the limit.
std::string InputField::accept(const std::string& t) {
    std::string kept = t;
    if (filter) {
        std::string out;
        kept = filter(t, out);
        // An edit with nothing refused leaves the last refusal in place. The counter rises even
        // when the same characters are refused twice, which `refused` alone would not show.
        if (!out.empty()) {
            refused = out;
            ++refusals;
        }
    }
    // A negative limit counts as none; cast to size_t it would become a huge number.
    return characterLimit > 0 ? utf8Truncate(kept, static_cast<std::size_t>(characterLimit)) : kept;
}

bool InputField::type(const std::string& t) {
    if (!object().activeInHierarchy()) return false;
    text = accept(t);
    runAll(onEndEdit, {});
    return true;
}

// Counts bytes that are not continuation bytes: "é" is C3 A9, two bytes, and counts as one.
std::size_t utf8Length(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string utf8Truncate(const std::string& s, std::size_t maxChars) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // Cuts only where a new character starts, so no sequence is split. "aéb" with a limit
            // of 2 is cut at byte 3, before the "b".
            if (chars == maxChars) return s.substr(0, i);
            ++chars;
        }
    }
    return s;
}

void Panel::describe(Describer<Panel>& d) {
    describeWidget(d);
    d.field("image", &Panel::image).field("cornerRadius", &Panel::cornerRadius);
}

void Label::describe(Describer<Label>& d) {
    describeWidget(d);
    d.field("text", &Label::text)
        .field("textKey", &Label::textKey)
        .field("fontSize", &Label::fontSize)
        .range(1, 400)
        .field("align", &Label::align);
}

// `pressed` is left out, being state of the moment rather than part of the scene's description.
void Button::describe(Describer<Button>& d) {
    describeWidget(d);
    d.field("text", &Button::text)
        .field("textKey", &Button::textKey)
        .field("fontSize", &Button::fontSize)
        .range(1, 400)
        .field("interactable", &Button::interactable);
    d.field("shortcut", &Button::shortcut).field("hold", &Button::hold);
    d.field("onClick", &Button::onClick).field("onPress", &Button::onPress).field("onRelease", &Button::onRelease);
}

void Dropdown::describe(Describer<Dropdown>& d) {
    describeWidget(d);
    d.field("options", &Dropdown::options)
        .field("value", &Dropdown::value)
        .field("fontSize", &Dropdown::fontSize)
        .range(1, 400);
    d.field("onValueChanged", &Dropdown::onValueChanged);
}

void Slider::describe(Describer<Slider>& d) {
    describeWidget(d);
    d.field("minValue", &Slider::minValue).field("maxValue", &Slider::maxValue).field("value", &Slider::value);
    d.field("wholeNumbers", &Slider::wholeNumbers).field("onValueChanged", &Slider::onValueChanged);
}

// `filter`, `refused` and `refusals` are not described: they exist only at run time.
void InputField::describe(Describer<InputField>& d) {
    describeWidget(d);
    d.field("text", &InputField::text).field("placeholder", &InputField::placeholder);
    d.field("placeholderKey", &InputField::placeholderKey);
    d.field("characterLimit", &InputField::characterLimit)
        .range(0, 1000)
        .field("fontSize", &InputField::fontSize)
        .range(1, 400);
    d.field("onEndEdit", &InputField::onEndEdit);
}

// Text3D is not a Widget and has no rectangle or anchor, so describeWidget() does not fit and the
// colour is listed here.
void Text3D::describe(Describer<Text3D>& d) {
    d.field("text", &Text3D::text)
        .field("textKey", &Text3D::textKey)
        .field("characterSize", &Text3D::characterSize)
        .field("color", &Text3D::color);
    d.field("maxWidth", &Text3D::maxWidth);
    d.field("align", &Text3D::align);
}

void ActiveSwitch::show() { (target ? *target : object()).setActive(true); }
void ActiveSwitch::hide() { (target ? *target : object()).setActive(false); }
void ActiveSwitch::describe(Describer<ActiveSwitch>& d) {
    d.field("target", &ActiveSwitch::target).op("show", &ActiveSwitch::show).op("hide", &ActiveSwitch::hide);
}

// Judges by type, and by alpha for panels only: a fully transparent button still catches the
// pointer.
bool takesPointer(const Widget& w) {
    if (dynamic_cast<const Label*>(&w)) return false;
    if (const auto* p = dynamic_cast<const Panel*>(&w)) return p->color.a > 0.05f;
    return true;
}

// Visits the whole scene without stopping at a hit, since a later widget lies on top and replaces
// an earlier one. A button that is not interactable also counts, and so blocks what is under it.
Widget* pointerTargetAt(const Scene& scene, float x, float y) {
    Widget* top = nullptr;
    scene.forEach([&](Object& o) {
        if (!o.activeInHierarchy()) return;
        for (const auto& c : o.components()) {
            auto* w = dynamic_cast<Widget*>(c.get());
            if (!w || !takesPointer(*w)) continue;
            float rx, ry, rw, rh;
            w->screenRect(rx, ry, rw, rh);
            // The right and bottom edges are excluded: of two widgets that meet at x = 100, only
            // the right one is hit there.
            if (x >= rx && x < rx + rw && y >= ry && y < ry + rh) top = w;
        }
    });
    return top;
}

// Overwrites the text in place, so text that a script gave a keyed widget is lost at the next
// language change. Widgets without a key are left alone.
void applyTextKeys(Scene& scene) {
    const Messages& m = messages();
    for (Label* l : scene.componentsOfType<Label>())
        if (!l->textKey.empty()) l->text = m.text(l->textKey);
    for (Button* b : scene.componentsOfType<Button>())
        if (!b->textKey.empty()) b->text = m.text(b->textKey);
    for (InputField* f : scene.componentsOfType<InputField>())
        if (!f->placeholderKey.empty()) f->placeholder = m.text(f->placeholderKey);
    for (Text3D* t : scene.componentsOfType<Text3D>())
        if (!t->textKey.empty()) t->text = m.text(t->textKey);
}

// Widget itself is not registered, as it serves only as a base.
void registerUi() {
    Registry& r = Registry::instance();
    r.add<ActiveSwitch>("ActiveSwitch");
    r.add<Panel>("Panel");
    r.add<Label>("Label");
    r.add<Button>("Button");
    r.add<Dropdown>("Dropdown");
    r.add<Slider>("Slider");
    r.add<InputField>("InputField");
    r.add<Text3D>("Text3D");
}

}  // namespace platform
