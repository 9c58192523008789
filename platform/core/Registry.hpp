#pragma once

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/core/Asset.hpp"
#include "platform/core/Behaviour.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Node.hpp"
#include "platform/core/Object.hpp"

namespace platform {

struct TypeInfo;
struct OpInfo;

/// The optional argument of an operation (a widget binding may carry one).
struct OpArg {
    enum class Kind { None, Int, Float };
    Kind kind = Kind::None;
    int i = 0;
    float f = 0.0f;

    static OpArg none() { return {}; }
    static OpArg ofInt(int v) { return {Kind::Int, v, static_cast<float>(v)}; }
    static OpArg ofFloat(float v) { return {Kind::Float, toInt(v), v}; }

    /// `v` towards zero, saturated at the 32-bit bounds (NaN gives 0): a slider or script value far outside
    /// the int range must not be undefined behaviour.
    static int toInt(float v) {
        if (!(v == v)) return 0;
        if (v >= 2147483648.0f) return std::numeric_limits<int>::max();
        if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
        return static_cast<int>(v);
    }
};

/// A widget's binding to an operation: `className.op` on the behaviour of that class on `target`, with an
/// argument. Resolved and checked when the scene loads.
struct Binding {
    Object* target = nullptr;
    std::string className;
    std::string op;
    OpArg arg;
    Component* component = nullptr;  ///< Resolved: the behaviour on target (null for a static operation).
    const OpInfo* opInfo = nullptr;  ///< Resolved operation.

    /// Runs the operation with the bound argument, or with `overrideArg` when it has a kind.
    void invoke(const OpArg& overrideArg = {}) const;
};

/// A field's value as scripts and the registry see it.
using FieldValue = std::variant<std::monostate, bool, int, float, std::string, Vec3, Color, Object*, Component*, Asset*,
                                std::vector<Object*>>;

/// What a field needs while it reads its value from a scene file.
class FieldReader {
public:
    virtual ~FieldReader() = default;
    /// The object whose component is being read (relative paths start here).
    virtual Object& self() = 0;
    /// Object by path ("/A/B" from the scene root, "./B" or "../C" relative to self); null with `error` set.
    virtual Object* resolveObject(const Node& n, std::string& error) = 0;
    virtual Asset* findAsset(std::string_view name) = 0;
    /// A registered type by name, or null.
    virtual const TypeInfo* findType(std::string_view name) = 0;
};

/// How one C++ field type is read from a scene file and shown to scripts. Specialise it for a new field type
/// (an engine module's enum or struct) in that module's header.
template <class T, class Enable = void>
struct FieldTraits;

struct FieldInfo {
    std::string name;
    std::string typeName;  ///< For messages: "int", "float", "Object", "Camera", "Material", ...
    std::function<bool(Component&, const Node&, FieldReader&, std::string&)> read;
    std::function<FieldValue(const Component&)> get;
};

struct OpInfo {
    std::string name;
    OpArg::Kind arg = OpArg::Kind::None;  ///< The argument the operation takes.
    bool isStatic = false;                ///< Static operations ignore the component.
    std::function<void(Component*, const OpArg&)> invoke;
};

struct StaticFieldInfo {
    std::string name;
    std::function<FieldValue()> get;
    std::function<void()> reset;   ///< Back to the value it had when registered (a fresh run of the game).
    std::function<void()> forget;  ///< Null for a value; clears a reference into a scene (object, component, list).
};

namespace detail {
/// Whether a static of type S points into a scene (and so dies with it); assets are program-wide and do not.
template <class S>
struct IsSceneReference : std::false_type {};
template <class T>
struct IsSceneReference<T*>
    : std::bool_constant<std::is_same_v<T, Object> || std::is_same_v<T, Transform> || std::is_base_of_v<Component, T>> {
};
template <class E>
struct IsSceneReference<std::vector<E>> : IsSceneReference<E> {};
/// True when `v` (an int or a float) lies in [lo, hi]; else false with `err` giving the range.
bool checkRange(const FieldValue& v, double lo, double hi, std::string& err);
}  // namespace detail

/// A registered component type: its name in scene files, how to make one, its fields, operations and statics.
struct TypeInfo {
    std::string name;
    bool isBehaviour = false;
    std::function<std::unique_ptr<Component>()> create;
    std::function<bool(const Component*)> isInstance;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    std::vector<StaticFieldInfo> statics;

    const FieldInfo* field(std::string_view n) const;
    const OpInfo* op(std::string_view n) const;
    const StaticFieldInfo* staticField(std::string_view n) const;
};

/// Builds a TypeInfo, type-checked at compile time:
/// `d.field("maxSpeed", &CarControl::maxSpeed).op("drifting", &CarControl::drifting).staticField(...)`.
template <class T>
class Describer {
public:
    explicit Describer(TypeInfo& info) : m_info(info) {}

    /// `member` may belong to T or to a base class of T.
    template <class M, class B>
    requires std::is_base_of_v<B, T> Describer& field(const char* name, M B::*member) {
        using Traits = FieldTraits<M>;
        m_info.fields.push_back(
            FieldInfo{name, Traits::typeName(),
                      [member](Component& c, const Node& n, FieldReader& r, std::string& err) {
                          return Traits::read(static_cast<T&>(c).*member, n, r, err);
                      },
                      [member](const Component& c) { return Traits::get(static_cast<const T&>(c).*member); }});
        return *this;
    }

    /// Limits the number field declared last to [lo, hi]: a value outside is refused where it is read (a scene
    /// file's line and column), not clamped without a word where it is used.
    Describer& range(double lo, double hi) {
        FieldInfo& f = m_info.fields.back();
        f.read = [read = std::move(f.read), get = f.get, lo, hi](Component& c, const Node& n, FieldReader& r,
                                                                 std::string& err) {
            if (!read(c, n, r, err)) return false;
            return detail::checkRange(get(c), lo, hi, err);
        };
        return *this;
    }

    /// A field the behaviour fills in itself (when its object is created or first runs), private or not:
    /// readable by scripts as `@Class.field` and `expect field`, refused in scene files.
    template <class M, class B>
    requires std::is_base_of_v<B, T> Describer& taken(const char* name, M B::*member) {
        return taken(name, [member](const T& c) { return FieldTraits<M>::get(c.*member); });
    }
    /// Same, with the value worked out by `get` (a value scripts cannot hold as it is, such as a rotation).
    template <class Get>
    requires std::is_invocable_r_v<FieldValue, Get, const T&> Describer& taken(const char* name, Get get) {
        m_info.fields.push_back(
            FieldInfo{name, "set by the behaviour itself",
                      [](Component&, const Node&, FieldReader&, std::string& err) {
                          err = "is set by the behaviour itself when it runs; a scene file cannot set it";
                          return false;
                      },
                      [get](const Component& c) { return FieldValue(get(static_cast<const T&>(c))); }});
        return *this;
    }

    Describer& op(const char* name, void (T::*fn)()) {
        m_info.ops.push_back(
            {name, OpArg::Kind::None, false, [fn](Component* c, const OpArg&) { (static_cast<T*>(c)->*fn)(); }});
        return *this;
    }
    Describer& op(const char* name, void (T::*fn)(int)) {
        m_info.ops.push_back(
            {name, OpArg::Kind::Int, false, [fn](Component* c, const OpArg& a) { (static_cast<T*>(c)->*fn)(a.i); }});
        return *this;
    }
    Describer& op(const char* name, void (T::*fn)(float)) {
        m_info.ops.push_back(
            {name, OpArg::Kind::Float, false, [fn](Component* c, const OpArg& a) { (static_cast<T*>(c)->*fn)(a.f); }});
        return *this;
    }
    /// A static operation (the progress classes' update operations).
    Describer& op(const char* name, void (*fn)()) {
        m_info.ops.push_back({name, OpArg::Kind::None, true, [fn](Component*, const OpArg&) { fn(); }});
        return *this;
    }

    /// A static field: readable by scripts, reset to its registered value by a fresh run of the game. One that
    /// refers into a scene (objects, components, lists of objects) is cleared when its scene unloads, so that
    /// code and scripts find null or an empty list until the next scene gathers it again, never a dead object.
    template <class S>
    Describer& staticField(const char* name, S* ptr) {
        std::function<void()> forget;
        if constexpr (detail::IsSceneReference<S>::value) forget = [ptr]() { *ptr = S{}; };
        m_info.statics.push_back(StaticFieldInfo{name, [ptr]() { return FieldTraits<S>::get(*ptr); },
                                                 [ptr, initial = *ptr]() { *ptr = initial; }, std::move(forget)});
        return *this;
    }

private:
    TypeInfo& m_info;
};

/// Every component type that scene files may name. Each folder registers its types in an explicit
/// registerAll (static self-registration would be dropped by the linker).
class Registry {
public:
    static Registry& instance();

    /// Registers T under `name`; T::describe(Describer<T>&) declares its fields. Registering a name twice keeps
    /// the first (registerAll may run more than once in tests).
    template <class T>
    void add(const char* name) {
        if (find(name)) return;
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->isBehaviour = std::is_base_of_v<Behaviour, T>;
        info->create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        info->isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        Describer<T> d(*info);
        T::describe(d);
        m_byName.emplace(info->name, info.get());
        m_types.push_back(std::move(info));
    }

    const TypeInfo* find(std::string_view name) const;
    const std::vector<std::unique_ptr<TypeInfo>>& types() const { return m_types; }
    /// Every static field back to its registered value.
    void resetStatics() const;
    /// Every static field that refers into a scene to null or empty (the scene is gone).
    void forgetSceneReferences() const;

private:
    std::vector<std::unique_ptr<TypeInfo>> m_types;
    std::map<std::string, TypeInfo*, std::less<>> m_byName;
};

// ---- Field traits for the engine's own field types -------------------------------------------------------------

namespace detail {
/// Largest magnitude of a number a scene, prefab, materials or animation file may give.
constexpr double kMaxFileNumber = 1e6;
bool readBool(bool& out, const Node& n, std::string& err);
bool readInt(int& out, const Node& n, std::string& err);
bool readFloat(float& out, const Node& n, std::string& err);
bool readString(std::string& out, const Node& n, std::string& err);
bool readFloats(float* out, std::size_t count, const Node& n, std::string& err);
}  // namespace detail

template <>
struct FieldTraits<bool> {
    static const char* typeName() { return "bool"; }
    static bool read(bool& v, const Node& n, FieldReader&, std::string& e) { return detail::readBool(v, n, e); }
    static FieldValue get(bool v) { return v; }
};
template <>
struct FieldTraits<int> {
    static const char* typeName() { return "int"; }
    static bool read(int& v, const Node& n, FieldReader&, std::string& e) { return detail::readInt(v, n, e); }
    static FieldValue get(int v) { return v; }
};
template <>
struct FieldTraits<float> {
    static const char* typeName() { return "float"; }
    static bool read(float& v, const Node& n, FieldReader&, std::string& e) { return detail::readFloat(v, n, e); }
    static FieldValue get(float v) { return v; }
};
template <>
struct FieldTraits<std::string> {
    static const char* typeName() { return "text"; }
    static bool read(std::string& v, const Node& n, FieldReader&, std::string& e) {
        return detail::readString(v, n, e);
    }
    static FieldValue get(const std::string& v) { return v; }
};
template <>
struct FieldTraits<Vec3> {
    static const char* typeName() { return "vector [x, y, z]"; }
    static bool read(Vec3& v, const Node& n, FieldReader&, std::string& e) { return detail::readFloats(&v.x, 3, n, e); }
    static FieldValue get(const Vec3& v) { return v; }
};
template <>
struct FieldTraits<Color> {
    static const char* typeName() { return "colour [r, g, b, a]"; }
    static bool read(Color& v, const Node& n, FieldReader&, std::string& e) {
        return detail::readFloats(&v.r, 4, n, e);
    }
    static FieldValue get(const Color& v) { return v; }
};
template <>
struct FieldTraits<Object*> {
    static const char* typeName() { return "object path"; }
    static bool read(Object*& v, const Node& n, FieldReader& r, std::string& e) {
        if (n.isNull()) {
            v = nullptr;
            return true;
        }
        v = r.resolveObject(n, e);
        return v != nullptr;
    }
    static FieldValue get(Object* v) { return v; }
};
template <>
struct FieldTraits<Transform*> {
    static const char* typeName() { return "object path"; }
    static bool read(Transform*& v, const Node& n, FieldReader& r, std::string& e) {
        Object* o = nullptr;
        if (!FieldTraits<Object*>::read(o, n, r, e)) return false;
        v = o ? &o->transform() : nullptr;
        return true;
    }
    static FieldValue get(Transform* v) { return v ? &v->object() : static_cast<Object*>(nullptr); }
};

/// A component on the object at a path: `Camera* mainCamera` is written as the camera object's path.
template <class T>
struct FieldTraits<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static const char* typeName() { return "path of an object with the component"; }
    static bool read(T*& v, const Node& n, FieldReader& r, std::string& e) {
        if (n.isNull()) {
            v = nullptr;
            return true;
        }
        Object* o = r.resolveObject(n, e);
        if (!o) return false;
        v = o->getComponent<T>();
        if (!v) {
            e = "object " + o->path() + " has no component of the needed kind";
            return false;
        }
        return true;
    }
    static FieldValue get(T* v) { return static_cast<Component*>(v); }
};

/// An asset by name: `Material* vaz` is written as the material's name.
template <class T>
struct FieldTraits<T*, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static const char* typeName() { return "asset name"; }
    static bool read(T*& v, const Node& n, FieldReader& r, std::string& e) {
        if (n.isNull()) {
            v = nullptr;
            return true;
        }
        std::string name;
        if (!detail::readString(name, n, e)) return false;
        Asset* a = r.findAsset(name);
        v = dynamic_cast<T*>(a);
        if (!v) {
            e = a ? "asset \"" + name + "\" is of another kind" : "no asset named \"" + name + "\"";
            return false;
        }
        return true;
    }
    static FieldValue get(T* v) { return static_cast<Asset*>(v); }
};

template <class E>
struct FieldTraits<std::vector<E>> {
    static std::string typeNameStr() { return std::string("list of ") + FieldTraits<E>::typeName(); }
    static const char* typeName() {
        static const std::string s = typeNameStr();
        return s.c_str();
    }
    static bool read(std::vector<E>& v, const Node& n, FieldReader& r, std::string& e) {
        if (!n.isSequence()) {
            e = std::string("expected a list (") + typeName() + ")";
            return false;
        }
        v.clear();
        for (const Node& item : n.items) {
            E x{};
            if (!FieldTraits<E>::read(x, item, r, e)) return false;
            v.push_back(std::move(x));
        }
        return true;
    }
    static FieldValue get(const std::vector<E>& v) {
        if constexpr (std::is_same_v<E, Object*>) {
            return v;
        } else {
            (void)v;
            return std::monostate{};
        }
    }
};

template <>
struct FieldTraits<Binding> {
    static const char* typeName() { return "binding {target, call: Class.op, arg}"; }
    static bool read(Binding& v, const Node& n, FieldReader& r, std::string& e);
    static FieldValue get(const Binding&) { return std::monostate{}; }
};

}  // namespace platform
