#include "platform/ui/OnScreenControls.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Scene.hpp"
#include "platform/ui/Input.hpp"

namespace platform {

namespace {

void runAll(const std::vector<Binding>& list) {
    const std::vector<Binding> copy = list;  // an operation may change what holds the list
    for (const Binding& b : copy) b.invoke();
}

void notifyBehaviours(Object& o, bool press) {
    for (const auto& c : o.components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->started()) {
            if (press) b->onButtonPress();
            else b->onButtonRelease();
        }
}

}  // namespace

// ---- OnScreenControl ----------------------------------------------------------------------------------------

bool OnScreenControl::contains(float px, float py) const {
    float rx, ry, rw, rh;
    screenRect(rx, ry, rw, rh);
    return px >= rx && px < rx + rw && py >= ry && py < ry + rh;
}

void OnScreenControl::onActiveChanged(bool activeInHierarchy) {
    if (!activeInHierarchy) drop();
}

std::string OnScreenControl::source() const { return "onscreen:" + object().path(); }

void OnScreenControl::publish() const { input().setRaw(source(), axis, value()); }

void OnScreenControl::drop() {
    m_pointer = kNoPointer;
    publish();
}

// ---- SteeringWheel ------------------------------------------------------------------------------------------

float SteeringWheel::value() const {
    return maxAngleDegrees > 0 ? clampf(m_angle / maxAngleDegrees, -1.0f, 1.0f) : 0.0f;
}

bool SteeringWheel::contains(float px, float py) const {
    float rx, ry, rw, rh;
    screenRect(rx, ry, rw, rh);
    const float r = std::min(rw, rh) * 0.5f;
    const float dx = px - (rx + rw * 0.5f), dy = py - (ry + rh * 0.5f);
    return dx * dx + dy * dy <= r * r;
}

float SteeringWheel::pointerAngle(float px, float py) const {
    float rx, ry, rw, rh;
    screenRect(rx, ry, rw, rh);
    return std::atan2(py - (ry + rh * 0.5f), px - (rx + rw * 0.5f)) * kRadToDeg;
}

bool SteeringWheel::pointerDown(int pointerId, float px, float py) {
    if (held() || !object().activeInHierarchy() || !contains(px, py)) return false;
    m_pointer = pointerId;
    m_lastPointerAngle = pointerAngle(px, py);
    return true;
}

void SteeringWheel::pointerMove(int pointerId, float px, float py) {
    if (pointerId != m_pointer) return;
    float rx, ry, rw, rh;
    screenRect(rx, ry, rw, rh);
    // Near the centre the angle jumps about; ignore the few pixels there.
    const float dx = px - (rx + rw * 0.5f), dy = py - (ry + rh * 0.5f);
    if (dx * dx + dy * dy < std::pow(std::min(rw, rh) * 0.08f, 2.0f)) return;
    const float a = pointerAngle(px, py);
    float delta = a - m_lastPointerAngle;
    // Unwrap across ±180° so that a drag around the rim keeps turning one way.
    while (delta > 180.0f) delta -= 360.0f;
    while (delta < -180.0f) delta += 360.0f;
    m_lastPointerAngle = a;
    m_angle = clampf(m_angle + delta, -maxAngleDegrees, maxAngleDegrees);
    publish();
}

void SteeringWheel::pointerUp(int pointerId) {
    if (pointerId != m_pointer) return;
    m_pointer = kNoPointer;
}

void SteeringWheel::tick(float seconds) {
    if (!held() && m_angle != 0.0f) {
        const float step = returnDegreesPerSecond * seconds;
        m_angle = m_angle > 0 ? std::max(0.0f, m_angle - step) : std::min(0.0f, m_angle + step);
    }
    publish();
    // The axis is the sum of every source (this wheel's own turn among them), so the picture follows whatever
    // steers; a held wheel stays under the finger.
    m_shown = held() ? m_angle : clampf(input().axis(axis), -1.0f, 1.0f) * maxAngleDegrees;
}

void SteeringWheel::drop() {
    m_angle = 0.0f;
    m_shown = 0.0f;
    OnScreenControl::drop();
}

void SteeringWheel::describe(Describer<SteeringWheel>& d) {
    describeWidget(d);
    d.field("axis", &SteeringWheel::axis).field("maxAngleDegrees", &SteeringWheel::maxAngleDegrees);
    d.field("returnDegreesPerSecond", &SteeringWheel::returnDegreesPerSecond);
}

// ---- AxisButton, ArrowButton, Pedal -------------------------------------------------------------------------

bool AxisButton::pointerDown(int pointerId, float px, float py) {
    if (held() || !object().activeInHierarchy() || !contains(px, py)) return false;
    m_pointer = pointerId;
    publish();
    runAll(onPress);
    notifyBehaviours(object(), true);
    return true;
}

void AxisButton::pointerUp(int pointerId) {
    if (pointerId != m_pointer) return;
    m_pointer = kNoPointer;
    publish();
    runAll(onRelease);
    notifyBehaviours(object(), false);
}

void AxisButton::drop() { OnScreenControl::drop(); }

void ArrowButton::describe(Describer<ArrowButton>& d) {
    describeWidget(d);
    d.field("direction", &ArrowButton::direction).field("axis", &ArrowButton::axis);
    d.field("onPress", &ArrowButton::onPress).field("onRelease", &ArrowButton::onRelease);
}

void Pedal::describe(Describer<Pedal>& d) {
    describeWidget(d);
    d.field("kind", &Pedal::kind).field("axis", &Pedal::axis);
    d.field("onPress", &Pedal::onPress).field("onRelease", &Pedal::onRelease);
}

// ---- Routing ------------------------------------------------------------------------------------------------

void OnScreenRouter::pointerDown(Scene& scene, int pointerId, float px, float py) {
    if (m_owner.count(pointerId)) return;
    // Topmost first, as the widgets are drawn: a menu or panel drawn over a control (a visible panel, a button,
    // any other widget that takes the pointer) keeps the pointer from the controls under it.
    std::vector<Widget*> widgets;
    scene.forEach([&](Object& o) {
        if (!o.activeInHierarchy()) return;
        for (const auto& c : o.components())
            if (auto* w = dynamic_cast<Widget*>(c.get())) widgets.push_back(w);
    });
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        if (auto* c = dynamic_cast<OnScreenControl*>(*it)) {
            if (c->pointerDown(pointerId, px, py)) {
                m_owner[pointerId] = c;
                return;
            }
            continue;
        }
        if (!takesPointer(**it, px, py)) continue;
        // A hold button held already (by another finger, its key) stays with that one.
        if (auto* b = dynamic_cast<Button*>(*it); b && b->hold && !b->pressed && b->press())
            m_held[pointerId] = {b, true};
        return;
    }
}

bool OnScreenRouter::takesPointer(const Widget& w, float px, float py) {
    if (dynamic_cast<const Label*>(&w)) return false;  // a text lets the pointer through
    if (auto* p = dynamic_cast<const Panel*>(&w); p && p->color.a <= kSeeThroughAlpha) return false;
    float rx, ry, rw, rh;
    w.screenRect(rx, ry, rw, rh);
    return px >= rx && px < rx + rw && py >= ry && py < ry + rh;
}

void OnScreenRouter::pointerMove(int pointerId, float px, float py) {
    if (auto it = m_owner.find(pointerId); it != m_owner.end()) it->second->pointerMove(pointerId, px, py);
    if (auto it = m_held.find(pointerId); it != m_held.end()) {
        float rx, ry, rw, rh;
        it->second.button->screenRect(rx, ry, rw, rh);
        it->second.over = px >= rx && px < rx + rw && py >= ry && py < ry + rh;
    }
}

void OnScreenRouter::pointerUp(int pointerId) {
    if (auto held = m_held.find(pointerId); held != m_held.end()) {
        const HeldButton b = held->second;
        m_held.erase(held);
        b.button->release(b.over);
        return;
    }
    auto it = m_owner.find(pointerId);
    if (it == m_owner.end()) return;
    OnScreenControl* c = it->second;
    m_owner.erase(it);
    c->pointerUp(pointerId);
}

void OnScreenRouter::tick(Scene& scene, float seconds) {
    for (OnScreenControl* c : scene.componentsOfType<OnScreenControl>())
        if (c->object().activeInHierarchy()) c->tick(seconds);
    // A control hidden while held has let go already; forget its pointers.
    std::erase_if(m_owner, [](const auto& e) { return !e.second->held(); });
    // A hold button hidden or switched off while held lets go (the brake is not left on); one released by other
    // means (a script) is forgotten.
    std::erase_if(m_held, [](const auto& e) {
        Button& b = *e.second.button;
        if (b.pressed && !b.usable()) b.release(false);
        return !b.pressed;
    });
}

void OnScreenInputSystem::input(Scene& scene) {
    for (OnScreenControl* c : scene.componentsOfType<OnScreenControl>())
        if (c->object().activeInHierarchy()) c->tick(engine().time().frameSeconds);
}

void registerOnScreenControls() {
    Registry& r = Registry::instance();
    r.add<SteeringWheel>("SteeringWheel");
    r.add<ArrowButton>("ArrowButton");
    r.add<Pedal>("Pedal");
}

}  // namespace platform
