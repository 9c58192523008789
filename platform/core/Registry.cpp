/*
 * Looks up registered types and their members by name, and turns scene file nodes into typed
 * values. The readers return false with a reason in their error text when a node does not fit.
 * Reading a binding resolves its class, operation, argument and target into pointers once, and
 * invoking it later only picks and converts the argument before the call.
 */
#include "platform/core/Registry.hpp"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/core/Log.hpp"

namespace platform {

// A component whose type pointer is not set answers with the general word.
std::string_view Component::typeName() const { return m_type ? std::string_view(m_type->name) : "component"; }

std::string where(const Node& n) { return "line " + std::to_string(n.line) + ", column " + std::to_string(n.column); }

// Null when no field has this name; the search is linear, and the first match wins.
const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::op(std::string_view n) const {
    for (const auto& o : ops)
        if (o.name == n) return &o;
    return nullptr;
}

const StaticFieldInfo* TypeInfo::staticField(std::string_view n) const {
    for (const auto& s : statics)
        if (s.name == n) return &s;
    return nullptr;
}

Registry& Registry::instance() {
    static Registry r;
    return r;
}

const TypeInfo* Registry::find(std::string_view name) const {
    auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : it->second;
}

// Calls reset on every static field of every type without a check, so each one must have it,
// whereas forget below may be left empty.
void Registry::resetStatics() const {
    for (const auto& t : m_types)
        for (const auto& s : t->statics) s.reset();
}

void Registry::forgetSceneReferences() const {
    for (const auto& t : m_types)
        for (const auto& s : t->statics)
            if (s.forget) s.forget();
}

void Binding::invoke(const OpArg& overrideArg) const {
    if (!opInfo) return;
    // An argument given by the caller wins over the one stored from the scene file; kind None
    // means the caller gave none.
    OpArg a = overrideArg.kind != OpArg::Kind::None ? overrideArg : arg;
    // An int argument given to a float operation (or the reverse) converts, as a widget's number would.
    if (opInfo->arg == OpArg::Kind::Int && a.kind == OpArg::Kind::Float) a = OpArg::ofInt(OpArg::toInt(a.f));
    if (opInfo->arg == OpArg::Kind::Float && a.kind == OpArg::Kind::Int) a = OpArg::ofFloat(static_cast<float>(a.i));
    opInfo->invoke(component, a);
}

namespace detail {

bool readBool(bool& out, const Node& n, std::string& err) {
    // Quotes make a value a text, so "true" in quotes is refused. The number readers below follow
    // the same rule.
    if (n.isScalar() && !n.quoted) {
        if (n.scalar == "true") return out = true, true;
        if (n.scalar == "false") return out = false, true;
    }
    err = "expected true or false";
    return false;
}

bool readInt(int& out, const Node& n, std::string& err) {
    if (n.isScalar() && !n.quoted) {
        const char* b = n.scalar.data();
        const char* e = b + n.scalar.size();
        // from_chars takes no leading plus, so it is skipped here and "+7" reads as 7.
        if (b != e && *b == '+') ++b;
        auto [p, ec] = std::from_chars(b, e, out);
        // The whole text must be used up: "12abc" stops at the a and is refused, as is "2.5" at
        // the dot.
        if (ec == std::errc() && p == e) return true;
        if (ec == std::errc::result_out_of_range) {
            err = "integer \"" + n.scalar + "\" is outside the 32-bit range";
            return false;
        }
    }
    err = "expected an integer, found \"" + n.scalar + "\"";
    return false;
}

bool readFloat(float& out, const Node& n, std::string& err) {
    if (n.isScalar() && !n.quoted && !n.scalar.empty()) {
        // strtof accepts "inf"/"nan" and hex; a scene needs plain finite decimals only.
        char* end = nullptr;
        // strtof sets errno on a range error but never clears it, so an old value would make a
        // good number look bad.
        errno = 0;
        const float v = std::strtof(n.scalar.c_str(), &end);
        // The end check refuses trailing characters and the finite check refuses overflow such as
        // 1e50; the letter search then catches hex, inf and nan, which strtof itself accepts.
        if (end == n.scalar.c_str() + n.scalar.size() && std::isfinite(v) && errno == 0 &&
            n.scalar.find_first_of("xXnNiI") == std::string::npos) {
            // No value of the game comes near a million (metres, newtons, degrees, seconds); past it a number
            // is a slip, and products of such numbers overflow to infinity in the physics and the drawing.
            if (std::abs(v) > kMaxFileNumber) {
                err = "the number " + n.scalar + " is outside -1000000 to 1000000";
                return false;
            }
            out = v;
            return true;
        }
    }
    err = "expected a finite number, found \"" + n.scalar + "\"";
    return false;
}

// Quoted or not makes no difference here: an unquoted 12 gives the text "12".
bool readString(std::string& out, const Node& n, std::string& err) {
    if (n.isScalar()) {
        out = n.scalar;
        return true;
    }
    err = "expected a text";
    return false;
}

// Both ends belong to the range. Values that are neither int nor float have no range to check and
// pass.
bool checkRange(const FieldValue& v, double lo, double hi, std::string& err) {
    auto text = [](double d) {
        std::ostringstream ss;
        // With the default six digits 1000000 would print as 1e+06; nine also tell any two
        // different floats apart.
        ss.precision(9);
        ss << d;
        return ss.str();
    };
    double x = 0;
    std::string shown;
    if (const int* i = std::get_if<int>(&v)) x = *i, shown = std::to_string(*i);
    else if (const float* f = std::get_if<float>(&v)) x = *f, shown = text(*f);
    else return true;
    if (x >= lo && x <= hi) return true;
    err = shown + " is outside " + text(lo) + " to " + text(hi);
    return false;
}

// Stops at the first bad item, by which time the items before it are already written to out, so a
// caller must not use out after false.
bool readFloats(float* out, std::size_t count, const Node& n, std::string& err) {
    if (!n.isSequence() || n.items.size() != count) {
        err = "expected a list of " + std::to_string(count) + " numbers";
        return false;
    }
    for (std::size_t i = 0; i < count; ++i)
        if (!readFloat(out[i], n.items[i], err)) return false;
    return true;
}

}  // namespace detail

// The order matters: the class must be found before its operation, and the operation decides how
// the argument is read and whether a target is needed. On failure v may be partly filled.
bool FieldTraits<Binding>::read(Binding& v, const Node& n, FieldReader& r, std::string& e) {
    if (!n.isMap()) {
        e = "expected a binding {target: PATH, call: Class.op, arg: N}";
        return false;
    }
    // Refusing other keys turns a slip such as "args" into an error instead of a silently missing
    // argument.
    for (const auto& [k, val] : n.entries) {
        (void)val;
        if (k != "target" && k != "call" && k != "arg") {
            e = "unknown key \"" + k + "\" in a binding (target, call, arg)";
            return false;
        }
    }
    const Node* call = n.get("call");
    if (!call || !call->isScalar()) {
        e = "a binding needs call: Class.op";
        return false;
    }
    // Splits at the first dot, with text needed on both sides: "CarBuy.buy" has its dot at 6,
    // giving class "CarBuy" and operation "buy".
    const auto dot = call->scalar.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == call->scalar.size()) {
        e = "call \"" + call->scalar + "\" is not Class.op";
        return false;
    }
    v.className = call->scalar.substr(0, dot);
    v.op = call->scalar.substr(dot + 1);
    const TypeInfo* type = r.findType(v.className);
    if (!type) {
        e = "unknown class \"" + v.className + "\" in call";
        return false;
    }
    v.opInfo = type->op(v.op);
    if (!v.opInfo) {
        e = v.className + " has no operation \"" + v.op + "\"";
        return false;
    }
    // The argument may be left out even when the operation takes one; v.arg then keeps the value
    // it had.
    if (const Node* arg = n.get("arg")) {
        if (v.opInfo->arg == OpArg::Kind::Int) {
            int i = 0;
            // Stricter than invoke: 2.5 for an int operation is an error in the file, while a
            // float passed at run time is converted.
            if (!detail::readInt(i, *arg, e)) return false;
            v.arg = OpArg::ofInt(i);
        } else if (v.opInfo->arg == OpArg::Kind::Float) {
            float f = 0;
            if (!detail::readFloat(f, *arg, e)) return false;
            v.arg = OpArg::ofFloat(f);
        } else {
            e = v.className + "." + v.op + " takes no argument";
            return false;
        }
    }
    // A static operation runs on no component, so a target written beside it is not looked up.
    if (v.opInfo->isStatic) {
        v.target = nullptr;
        v.component = nullptr;
        return true;
    }
    const Node* target = n.get("target");
    if (!target) {
        e = "a binding to " + v.className + "." + v.op + " needs target: PATH";
        return false;
    }
    v.target = r.resolveObject(*target, e);
    if (!v.target) return false;
    v.component = nullptr;
    // With several matching components on the object, the first in its list is bound. The pointer
    // is not owning: the object keeps the component.
    for (const auto& c : v.target->components())
        if (type->isInstance(c.get())) {
            v.component = c.get();
            break;
        }
    if (!v.component) {
        e = "object " + v.target->path() + " has no " + v.className;
        return false;
    }
    return true;
}

}  // namespace platform
