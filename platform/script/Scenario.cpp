/*
 * Turns a line-based script into checked commands and plays them against a Runtime, stopping at
 * the first step that fails. parse() splits a line into words, finds its verb in one table and
 * tests the argument count and shape, so a bad script is refused before the game moves. Running
 * hands the commands in order to one Runner, which looks the verb up again and calls its handler.
 * Handlers report trouble by throwing a Failure, which Scenario::run turns into a message. The
 * Runner carries what outlives a command: the log position and the ad network choices.
 */
#include "platform/script/Scenario.hpp"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string_view>
#include <sstream>

#include "platform/ads/Ads.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneFile.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/store/Store.hpp"
#include "platform/ui/Input.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/ui/Unicode.hpp"
#include "platform/ui/Widgets.hpp"

namespace platform {

namespace {

// ---- Parsing -------------------------------------------------------------------------------------------------

bool splitWords(const std::string& line, std::vector<std::string>& words, std::vector<bool>& quoted,
                std::string& error) {
    // Fills two parallel lists: quoted[k] says whether words[k] was written in quotes. A line such
    // as `frames 3 # wait` gives "frames" and "3", both unquoted.
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        // Reached only where a new word would begin, so `a#b` stays one word and a # inside quotes
        // is ordinary text.
        if (line[i] == '#') break;
        // Quotes open a quoted word only at its start. Such a word may be empty or hold blanks,
        // and a quote met later inside a bare word is kept as a plain character.
        if (line[i] == '"') {
            std::string w;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                // A backslash counts as an escape only before a quote, another backslash, n, t or
                // u{. Before anything else it falls through to the last branch and is kept, so
                // `\d` stays two characters.
                if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    w += line[i + 1];
                    i += 2;
                } else if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == 'n' || line[i + 1] == 't')) {
                    w += line[i + 1] == 'n' ? '\n' : '\t';
                    i += 2;
                } else if (line.compare(i, 3, "\\u{") == 0) {
                    // \u{1F600}: any code point, for texts a script cannot write plainly (controls, marks).
                    const std::size_t close = line.find('}', i);
                    unsigned long cp = 0;
                    std::size_t used = 0;
                    try {
                        cp = close == std::string::npos ? 0 : std::stoul(line.substr(i + 3, close - i - 3), &used, 16);
                    } catch (const std::exception&) {
                        // A number too large for unsigned long also throws and ends here. With
                        // `used` at 0 it no longer matches the digits' length, and the test below
                        // refuses it.
                        used = 0;
                    }
                    // 0x10FFFF is the last code point of Unicode; nothing above it can be encoded
                    // as UTF-8.
                    if (close == std::string::npos || used != close - i - 3 || cp > 0x10FFFF) {
                        error = "bad \\u{...} escape";
                        return false;
                    }
                    w += utf8Encode(static_cast<char32_t>(cp));
                    i = close + 1;
                } else if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    w += line[i++];
                }
            }
            // The inner loop also ends when the line runs out, and only the flag tells that from a
            // closing quote. A quoted text therefore cannot span two lines; it writes a line break
            // as \n.
            if (!closed) {
                error = "a quote is not closed";
                return false;
            }
            words.push_back(w);
            quoted.push_back(true);
        } else {
            std::string w;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') w += line[i++];
            words.push_back(w);
            // The distinction matters later: expectStore() takes 250 as a number and "250" as a
            // text.
            quoted.push_back(false);
        }
    }
    return true;
}

// Accepts only a word that is an integer from end to end and fits 64 bits. `out` is meaningful
// only when this returns true, since "12abc" stores 12 before it is refused.
bool parseInt(const std::string& s, long long& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    // std::from_chars takes a minus sign but no plus sign, so the plus is stepped over here and
    // "+5" reads as 5.
    if (b != e && *b == '+') ++b;
    auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && p == e && b != e;
}

// Accepts a finite decimal number that fills the whole word: "1.5" and "2e3" pass, while "1.5s"
// fails because stod stops after 3 of its 4 characters.
bool parseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    std::size_t used = 0;
    try {
        out = std::stod(s, &used);
    } catch (...) {
        // stod throws both for a word that is no number and for one beyond a double, such as
        // 1e999; either is simply not a number here.
        return false;
    }
    // stod also reads hexadecimal, "inf" and "nan". The letters x, n and i appear in those forms
    // and in no decimal number, so finding one refuses the word.
    return used == s.size() && std::isfinite(out) && s.find_first_of("xXnNiI") == std::string::npos;
}

// The need... checks share one convention: an empty string means the word is good, anything else
// is the reason it is not, ready to follow the file and line number.
std::string needInt(const std::string& w, const char* what) {
    long long v = 0;
    if (!parseInt(w, v)) return std::string(what) + " must be an integer, found \"" + w + "\"";
    // The word is read into 64 bits first so that 3000000000 is reported as out of range rather
    // than as not an integer. Handlers later narrow the value to int and rely on this test.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return std::string(what) + " is outside the 32-bit range: " + w;
    return {};
}
std::string needNumber(const std::string& w, const char* what) {
    double v = 0;
    if (!parseNumber(w, v)) return std::string(what) + " must be a number, found \"" + w + "\"";
    return {};
}
/// A number that the game takes as a float (positions, colours, axis and slider values).
std::string needFloat(const std::string& w, const char* what) {
    double v = 0;
    if (!parseNumber(w, v)) return std::string(what) + " must be a number, found \"" + w + "\"";
    // 1e39 is a valid double but exceeds the largest float, about 3.4e38. Converting such a value
    // to float would be undefined behaviour, so it is stopped here, before the handlers cast it.
    if (std::abs(v) > std::numeric_limits<float>::max())
        return std::string(what) + " is outside the range of a float: " + w;
    return {};
}
/// An operation's argument: an integer within 32 bits, or a float.
std::string needArg(const std::string& w) {
    // Whole numbers are judged as integers only: 5000000000 is refused for its range instead of
    // passing as a float. argFrom() makes the same choice when the command runs, so the two must
    // stay in step.
    long long i = 0;
    return parseInt(w, i) ? needInt(w, "the argument") : needFloat(w, "the argument");
}
/// Game seconds whose frames of 1/60 s still count in 32 bits, like `frames`.
constexpr double kMaxScriptSeconds = std::numeric_limits<int>::max() / 60;
std::string needBool(const std::string& w) {
    return w == "true" || w == "false" ? std::string() : "expected true or false, found \"" + w + "\"";
}
// Only the shape is tested: something on both sides of the first dot. pressOp(), expectField() and
// expectComponent() split at that dot without looking for npos, which this check makes sound for
// parsed scripts.
std::string needOp(const std::string& w) {
    const auto dot = w.find('.');
    return dot != std::string::npos && dot > 0 && dot + 1 < w.size() ? std::string()
                                                                     : "expected Class.name, found \"" + w + "\"";
}
// The same six words are spelled out in compareNumbers(). A new comparison has to be added in both
// places, because there an unlisted word would be treated as >=.
bool isCompare(const std::string& w) { return w == "=" || w == "!=" || w == "<" || w == "<=" || w == ">" || w == ">="; }

using Args = std::vector<std::string>;

std::string needComparison(const std::string& w) {
    return isCompare(w) ? std::string() : "expected a comparison (= != < <= > >=), found \"" + w + "\"";
}
std::string needOneOf(const std::string& w, const char* one, const char* other) {
    return w == one || w == other ? std::string()
                                  : std::string("expected ") + one + " or " + other + ", found \"" + w + "\"";
}
/// Numbers a[from..]; `_` (matches anything) is taken where `anyAllowed`.
std::string needFloats(const Args& a, std::size_t from, const char* what, bool anyAllowed) {
    // `from` skips the leading words that are not numbers, such as the TARGET. The first bad word
    // decides the message.
    for (std::size_t i = from; i < a.size(); ++i)
        if (!(anyAllowed && a[i] == "_"))
            if (std::string e = needFloat(a[i], what); !e.empty()) return e;
    return {};
}

// ---- Running -------------------------------------------------------------------------------------------------

/// A thing a TARGET names.
struct Thing {
    // A path or an object name sets `object` alone, and an asset name sets `asset` alone. A field
    // holding a component sets both `component` and the `object` it sits on. Runner::resolve()
    // never returns a Thing with neither object nor asset; it fails instead.
    Object* object = nullptr;
    Component* component = nullptr;
    Asset* asset = nullptr;
};

// Thrown by Runner::fail() and caught by type in Scenario::run(). It does not derive from
// std::exception, so a handler for standard exceptions would not swallow it.
struct Failure {
    std::string message;
};

// Words a field's value for failure messages. Give a new alternative of FieldValue its own
// overload here: an implicit conversion, such as pointer to bool, could otherwise pick a wrong one
// silently.
std::string describe(const FieldValue& v) {
    struct V {
        std::string operator()(std::monostate) const { return "(no value)"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const {
            // A stream prints 0.1f as 0.1, where std::to_string would print 0.100000.
            std::ostringstream s;
            s << f;
            return s.str();
        }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(const Vec3& p) const {
            std::ostringstream s;
            s << p.x << " " << p.y << " " << p.z;
            return s.str();
        }
        std::string operator()(const Color& c) const {
            std::ostringstream s;
            s << c.r << " " << c.g << " " << c.b << " " << c.a;
            return s.str();
        }
        std::string operator()(Object* o) const { return o ? o->path() : "null"; }
        std::string operator()(Component* c) const {
            return c ? std::string(c->typeName()) + " on " + c->object().path() : "null";
        }
        std::string operator()(Asset* a) const { return a ? a->name() : "null"; }
        std::string operator()(const std::vector<Object*>& l) const {
            return "a list of " + std::to_string(l.size()) + " objects";
        }
    };
    return std::visit(V{}, v);
}

bool compareNumbers(double found, const std::string& op, double want) {
    const double eps = 1e-4 * std::max(1.0, std::abs(want));
    if (op == "=") return std::abs(found - want) <= eps;
    if (op == "!=") return std::abs(found - want) > eps;
    if (op == "<") return found < want;
    if (op == "<=") return found <= want + eps;
    if (op == ">") return found > want;
    // Any operator not named above lands here, so callers must pass one that needComparison() has
    // accepted.
    return found >= want - eps;  // ">="
}

// Plays the commands of one script. run() sets the current command and calls a handler; handlers
// use the target functions to turn a TARGET word into an object, component or asset, then act
// through a frame or compare and call mismatch(). A handler that returns has succeeded, since
// trouble leaves by exception.
class Runner {
public:
    Runner(Runtime& rt, const std::string& file) : m_rt(rt), m_file(file) {}

    /// Runs one command through its verb's handler (the table below).
    void run(const Scenario::Command& c);

    // The handlers of the verb table; `a` holds the words after the verb's name.

    [[noreturn]] void fail(const std::string& why) {
        // Gives file:line: command: reason, in the manner of a compiler message. It reads m_cmd,
        // so run() must have set it. Being [[noreturn]], it lets functions that return a value end
        // in fail() without a return statement.
        throw Failure{m_file + ":" + std::to_string(m_cmd->line) + ": " + m_cmd->text + ": " + why};
    }
    [[noreturn]] void mismatch(const std::string& expected, const std::string& found) {
        fail("expected " + expected + ", found " + found);
    }

    void requireRunning() {
        if (!m_rt.running()) fail("the game is not running (start it first)");
    }

    // A running game may still have no scene, so both conditions are tested before the pointer is
    // dereferenced.
    Scene& scene() {
        requireRunning();
        if (!m_rt.engine().scene()) fail("no scene is loaded");
        return *m_rt.engine().scene();
    }

    void checkFatal() {
        // running() comes first because engine() dereferences a pointer that is null while the
        // game is stopped.
        if (m_rt.running() && !m_rt.engine().fatalError().empty())
            fail("the game stopped: " + m_rt.engine().fatalError());
    }

    void frames(long long n) {
        for (long long i = 0; i < n; ++i) {
            m_rt.frame();
            // Tested after each frame so that the run ends at the frame that stopped the game and
            // the message names the command that played it.
            checkFatal();
        }
    }

    /// Delivers `event` in the input phase of one frame, which runs to its end.
    void inFrame(std::function<void()> event) {
        // The events capture widgets by reference, so the frame has to run here, before the caller
        // returns and its references can go stale.
        m_rt.ui().queue(std::move(event));
        m_rt.frame();
        checkFatal();
    }

    // Writes one value into the store file through a Store of its own, which closes when the
    // handler returns. start() opens the store, so the value has to be on disk by then.
    void putStore(const Args& a, bool isInt) {
        if (m_rt.running())
            fail(std::string(isInt ? "store-int" : "store-text") +
                 " must come before start (it sets up the stored progress)");
        // An empty path means that progress is kept in memory only; there is no file that a later
        // start could read.
        if (m_rt.storePath().empty()) fail("this run keeps no store file");
        auto s = Store::open(m_rt.storePath());
        // needInt() checked this word when the script was parsed, so stoll cannot throw and the
        // cast loses nothing.
        if (isInt) s->setInt(a[0], static_cast<int>(std::stoll(a[1])));
        else s->setText(a[0], a[1]);
        if (!s->save()) fail("could not write the store file");
    }

    void start(bool relaunch) {
        // Only a plain start insists on a stopped game; relaunch is accepted in either state.
        if (!relaunch && m_rt.running()) fail("the game is already running (use relaunch)");
        // Handed over as beforeScenes because the moment matters: choices applied earlier would be
        // replaced when the settings files are read, and choices applied later would miss ad loads
        // made while the first scene is built.
        const auto choices = [this] { applyNetworkChoices(); };
        m_logMark = log().written();  // lines the start itself logs count for the next expect log
        const std::string err = relaunch ? m_rt.relaunch(choices) : m_rt.start(choices);
        if (!err.empty()) fail("the game did not start: " + err);
    }

    // -- Targets --

    const TypeInfo& typeOf(const std::string& cls) {
        // Parsing tests only the shape of Class.name. Whether the class is registered comes out
        // here, when the command runs.
        const TypeInfo* t = Registry::instance().find(cls);
        if (!t) fail("unknown class \"" + cls + "\"");
        return *t;
    }

    /// The one instance of a class in the scene (or the one on an active object when there are several).
    Component& instanceOf(const TypeInfo& t) {
        // Collects each component of the class, then narrows by activity only when there are
        // several. Of three instances with one active, that one is returned; with two active the
        // command fails and lists both paths.
        std::vector<Component*> all;
        scene().forEach([&](Object& o) {
            for (const auto& c : o.components())
                if (t.isInstance(c.get())) all.push_back(c.get());
        });
        if (all.empty()) fail("no " + t.name + " in scene \"" + scene().name() + "\"");
        // A single instance is taken even when its object is inactive, so a script can read the
        // fields of a hidden panel.
        if (all.size() == 1) return *all.front();
        std::vector<Component*> active;
        for (Component* c : all)
            if (c->object().activeInHierarchy()) active.push_back(c);
        if (active.size() == 1) return *active.front();
        std::string names;
        // With none active the message lists all the instances, otherwise just the active ones,
        // which are the ones that made the choice unclear.
        for (Component* c : (active.empty() ? all : active)) names += " " + c->object().path();
        fail(std::to_string(active.size()) + " active " + t.name + " objects (of " + std::to_string(all.size()) +
             "):" + names);
    }

    // Reads the three forms of TARGET by the first character: / is a path from the scene's root, @
    // is a field that refers to something, and anything else is a name. It returns a usable Thing
    // or fails, so callers need no test for an empty result.
    Thing resolve(const std::string& target) {
        Thing t;
        if (target.empty()) fail("empty target");
        if (target.front() == '/') {
            t.object = scene().findByPath(target);
            if (!t.object) fail("no object at \"" + target + "\" in scene \"" + scene().name() + "\"");
            return t;
        }
        if (target.front() == '@') return resolveField(target.substr(1));
        const auto found = scene().findAllByName(target);
        if (found.size() == 1) {
            t.object = found.front();
            return t;
        }
        if (found.empty()) {
            // Assets are tried only when no object bears the name, so an object hides an asset of
            // the same name.
            if (Asset* a = m_rt.engine().assets().find(target)) {
                t.asset = a;
                return t;
            }
            fail("no object named \"" + target + "\" in scene \"" + scene().name() + "\"");
        }
        std::string names;
        for (Object* o : found) names += " " + o->path();
        // A name shared by several objects is refused rather than settled by taking the first,
        // which would make the script depend on the order of the scene.
        fail(std::to_string(found.size()) + " objects are named \"" + target + "\":" + names + " (use a path)");
    }

    // Follows @Class.field or @Class.list[N] to what it refers to. For "Garage.cars[2]" the
    // bracket is at 11 of 14 characters, so the index is the 14 - 11 - 2 = 1 character after it,
    // and the name shrinks to "Garage.cars" before it is split at the dot.
    Thing resolveField(const std::string& spec) {
        std::string name = spec;
        // -1 stands for "no index written". A negative index in the script is refused below, so
        // the two cannot be confused.
        long long index = -1;
        if (const auto lb = name.find('['); lb != std::string::npos) {
            if (name.back() != ']' || !parseInt(name.substr(lb + 1, name.size() - lb - 2), index) || index < 0)
                fail("bad list index in \"@" + spec + "\"");
            name = name.substr(0, lb);
        }
        const auto dot = name.find('.');
        if (dot == std::string::npos) fail("\"@" + spec + "\" is not @Class.field");
        const TypeInfo& type = typeOf(name.substr(0, dot));
        const std::string field = name.substr(dot + 1);
        FieldValue v;
        // An instance field needs the one instance that instanceOf() finds; a static field is read
        // without any object. The instance field wins if both lookups would succeed.
        if (const FieldInfo* f = type.field(field)) {
            v = f->get(instanceOf(type));
        } else if (const StaticFieldInfo* s = type.staticField(field)) {
            v = s->get();
        } else {
            fail(type.name + " has no field \"" + field + "\"");
        }
        Thing t;
        if (index >= 0) {
            auto* list = std::get_if<std::vector<Object*>>(&v);
            if (!list) fail("@" + name + " is not a list");
            // The index is known to be at least 0 here, so the cast to an unsigned type keeps its
            // value.
            if (static_cast<std::size_t>(index) >= list->size())
                fail("@" + name + " has " + std::to_string(list->size()) + " entries, no [" + std::to_string(index) +
                     "]");
            t.object = (*list)[static_cast<std::size_t>(index)];
        } else if (auto* o = std::get_if<Object*>(&v)) {
            t.object = *o;
        } else if (auto* c = std::get_if<Component*>(&v)) {
            t.component = *c;
            // The owning object is recorded too, so that a component reference also serves where
            // an object is wanted.
            if (*c) t.object = &(*c)->object();
        } else if (auto* a = std::get_if<Asset*>(&v)) {
            t.asset = *a;
        } else {
            // A list named without an index ends here as well, and describe() then reports how
            // many objects it holds.
            fail("@" + name + " refers to no object, component or asset (it holds " + describe(v) + ")");
        }
        // Null references and null list entries arrive here with nothing set. Stopping them now
        // gives a message about the field instead of a null pointer in the handler.
        if (!t.object && !t.asset) fail("@" + spec + " is not set");
        return t;
    }

    // A reference to a component counts as the object it is on; an asset has no object and is
    // refused.
    Object& objectOf(const std::string& target) {
        Thing t = resolve(target);
        if (!t.object) fail("\"" + target + "\" is not an object");
        return *t.object;
    }

    // Prefers the very component the target refers to when it is a T, which matters if its object
    // carries several. Otherwise it looks for a T on the same object, so a reference to some other
    // component of that object works too. `what` only words the message.
    template <class T>
    T& componentOf(const std::string& target, const char* what) {
        Thing t = resolve(target);
        if (auto* c = dynamic_cast<T*>(t.component)) return *c;
        if (t.object)
            if (T* c = t.object->getComponent<T>()) return *c;
        fail("\"" + target + "\" has no " + what);
    }

    // -- Player input --

    OpArg argFrom(const std::string& w) {
        long long i = 0;
        // The spelling decides the kind: 3 becomes an int argument and 3.0 a float one. needArg()
        // has already tested the range of either.
        if (parseInt(w, i)) return OpArg::ofInt(static_cast<int>(i));
        return OpArg::ofFloat(static_cast<float>(std::stod(w)));
    }

    /// A player's finger reaches a button only where nothing drawn over it takes the pointer (a dialog, a
    /// video ad's overlay).
    void failWhenCovered(const Button& b) {
        // Only the centre of the button is probed: a rectangle at 100, 40 of size 200 by 60 is
        // tested at 200, 70. If nothing takes the pointer there, the button does not count as
        // covered.
        float x, y, w, h;
        b.screenRect(x, y, w, h);
        const Widget* top = pointerTargetAt(scene(), x + w / 2, y + h / 2);
        if (top && top != &b) fail("button " + b.object().path() + " is covered by " + top->object().path());
    }

    // The checks run from the plainest reason to the subtlest, so the message names the one a
    // script writer can act on first. The click itself is delivered inside a frame.
    void pressButton(Button& b, const OpArg& arg) {
        if (!b.object().activeInHierarchy()) fail("button " + b.object().path() + " is not active");
        if (!b.interactable) fail("button " + b.object().path() + " is not interactable");
        failWhenCovered(b);
        inFrame([&b, arg]() { b.click(arg); });
    }

    void press(const std::vector<std::string>& a) {
        Button& b = componentOf<Button>(a[0], "button");
        pressButton(b, a.size() > 1 ? argFrom(a[1]) : OpArg{});
    }

    // Finds the button by what it does instead of by its name, so a script survives renamed or
    // moved buttons. Bound buttons are collected first and then narrowed to the usable ones.
    void pressOp(const std::vector<std::string>& a) {
        const auto dot = a[0].find('.');
        const std::string cls = a[0].substr(0, dot);
        const std::string op = a[0].substr(dot + 1);
        typeOf(cls);
        std::vector<Button*> bound;
        // Empty when no ARG is written, and then a binding to the operation matches whatever its
        // argument is.
        std::optional<double> want;
        if (a.size() > 1) want = std::stod(a[1]);
        for (Button* b : scene().componentsOfType<Button>()) {
            for (const Binding& bind : b->onClick) {
                if (bind.className != cls || bind.op != op) continue;
                const double have = bind.arg.kind == OpArg::Kind::Float ? bind.arg.f : bind.arg.i;
                // A binding without an argument never matches a wanted one, not even 0. The small
                // tolerance is needed because the float 0.1 and the double 0.1 differ by about
                // 0.0000000015.
                if (want && (bind.arg.kind == OpArg::Kind::None || std::abs(have - *want) > 1e-6)) continue;
                bound.push_back(b);
                // Stops at the first matching binding, so a button bound twice to the operation is
                // listed once and does not look like two candidates.
                break;
            }
        }
        if (bound.empty()) fail("no button is bound to " + a[0] + (want ? " with that argument" : ""));
        std::vector<Button*> usable;
        for (Button* b : bound)
            if (b->usable()) usable.push_back(b);
        // Two usable candidates would leave the choice to scene order, so the command fails and
        // lists them. Unusable ones do not count: one usable button among three bound is a clear
        // answer.
        if (usable.size() > 1) {
            std::string names;
            for (Button* b : usable) names += " " + b->object().path();
            fail("several usable buttons are bound to " + a[0] + ":" + names);
        }
        // With no usable button the first bound one is passed on, so that the checks in
        // pressButton() state the reason. ARG served only to pick the button; it is not handed to
        // the click.
        pressButton(usable.empty() ? *bound.front() : *usable.front(), {});
    }

    // Holding needs a button the player could reach. Releasing asks only that it is held, so a
    // button that has been covered or switched off in the meantime can still be let go.
    void holdRelease(bool hold, const std::string& target) {
        Button& b = componentOf<Button>(target, "button");
        if (hold) {
            if (!b.usable()) fail("button " + b.object().path() + " is not active or not interactable");
            failWhenCovered(b);
            inFrame([&b]() { b.press(); });
        } else {
            if (!b.pressed) fail("button " + b.object().path() + " is not held");
            inFrame([&b]() { b.release(true); });
        }
    }

    void call(const std::vector<std::string>& a) {
        // call [TARGET] Class.op [ARG]: the first word is Class.op when it names a registered class.
        std::size_t opAt = 0;
        // A word is an operation when the part before its first dot is a registered class. An
        // object called Car.001 is thus still a target unless Car is a class, and words starting
        // with / or @ are targets in any case.
        auto isOp = [](const std::string& w) {
            const auto dot = w.find('.');
            return dot != std::string::npos && dot > 0 && w.front() != '/' && w.front() != '@' &&
                   Registry::instance().find(w.substr(0, dot)) != nullptr;
        };
        // For `call /Car Garage.buy 2` the first word is a target, so opAt becomes 1 and the
        // argument is word 2. For `call Garage.buy 2` it stays 0 and the argument is word 1.
        if (!isOp(a[0])) {
            if (a.size() < 2 || !isOp(a[1])) fail("expected call [TARGET] Class.op [ARG] with a registered class");
            opAt = 1;
        }
        const std::string& spec = a[opAt];
        const auto dot = spec.find('.');
        const TypeInfo& type = typeOf(spec.substr(0, dot));
        const OpInfo* op = type.op(spec.substr(dot + 1));
        if (!op) fail(type.name + " has no operation \"" + spec.substr(dot + 1) + "\"");
        // Parsing allows three words for the longest form. Without a TARGET only two make sense,
        // so `call Garage.buy 2 3` is caught here.
        if (a.size() > opAt + 2) fail("too many arguments");
        OpArg arg;
        if (a.size() > opAt + 1) {
            if (op->arg == OpArg::Kind::None) fail(spec + " takes no argument");
            // The operation's declaration decides the kind, not the spelling: 2 given to a float
            // operation becomes 2.0, and 2.5 given to an int operation is refused. The range
            // checks run here because at parse time the operation was not looked up.
            if (op->arg == OpArg::Kind::Int) {
                if (!needInt(a[opAt + 1], "the argument").empty()) fail(needInt(a[opAt + 1], "the argument"));
                arg = OpArg::ofInt(static_cast<int>(std::stoll(a[opAt + 1])));
            } else {
                if (!needFloat(a[opAt + 1], "the argument").empty()) fail(needFloat(a[opAt + 1], "the argument"));
                arg = OpArg::ofFloat(static_cast<float>(std::stod(a[opAt + 1])));
            }
        } else if (op->arg != OpArg::Kind::None) {
            fail(spec + std::string(" takes an ") + (op->arg == OpArg::Kind::Int ? "int" : "float") + " argument");
        }
        Component* target = nullptr;
        // Static operations are invoked with a null target; others need the component on the named
        // object or else the one instance in the scene.
        if (!op->isStatic) {
            if (opAt == 1) {
                Object& o = objectOf(a[0]);
                for (const auto& c : o.components())
                    if (type.isInstance(c.get())) target = c.get();
                if (!target) fail("object " + o.path() + " has no " + type.name);
            } else {
                target = &instanceOf(type);
            }
        }
        // Between two frames: a scene load it requests takes effect at the end of the next frame, so a script
        // can still see the old scene's objects as the operation left them.
        op->invoke(target, arg);
    }

    void typeText(const Args& a) {
        InputField& f = componentOf<InputField>(a[0], "input field");
        if (!f.object().activeInHierarchy()) fail("input field " + f.object().path() + " is not active");
        // The text is copied into the event, while the field is captured by reference.
        inFrame([&f, text = a[1]]() { f.type(text); });
    }

    void selectEntry(const Args& a) {
        Dropdown& d = componentOf<Dropdown>(a[0], "dropdown");
        const int index = static_cast<int>(std::stoll(a[1]));
        if (!d.object().activeInHierarchy()) fail("dropdown " + d.object().path() + " is not active");
        // Entries count from 0, so three options accept 0 to 2. The number of entries is known
        // only while the game runs, which is why the check is not made at parsing.
        if (index < 0 || index >= static_cast<int>(d.options.size()))
            fail("dropdown " + d.object().path() + " has " + std::to_string(d.options.size()) + " entries");
        inFrame([&d, index]() { d.select(index); });
    }

    void slide(const Args& a) {
        Slider& s = componentOf<Slider>(a[0], "slider");
        if (!s.object().activeInHierarchy()) fail("slider " + s.object().path() + " is not active");
        inFrame([&s, v = static_cast<float>(std::stod(a[1]))]() { s.slide(v); });
    }

    // The key goes down in the input phase of the frame and comes up after that frame has ended,
    // so the game sees it held for exactly one frame.
    void key(const std::string& name) {
        const auto k = keyFromName(name);
        if (!k) fail("unknown key \"" + name + "\" (" + keyNames() + ")");
        inFrame([k]() { input().keyDown(*k); });
        input().keyUp(*k);
    }

    /// How the script wants the network to answer holds for the whole script, across starts and relaunches
    /// (a start reads the settings file anew).
    void applyNetworkChoices() {
        // Applies only what the script has chosen; an unset optional leaves the value from the
        // settings in place. It runs at once when a choice is made and again at each start.
        ads::Network& n = ads::network();
        if (m_bannerReadyAfter) n.bannerReadyAfterSeconds = *m_bannerReadyAfter;
        if (m_fill) n.answerNextLoads(*m_fill, m_failText);
    }

    /// ads fill (`failText` empty) or ads fail "ERROR": how the next loads are answered.
    void answerAds(bool fill, const std::string& failText) {
        // The answer is remembered as well as applied, because the next start would otherwise lose
        // it.
        m_fill = fill;
        m_failText = failText;
        applyNetworkChoices();
    }

    /// ads watch / ads close: the video on show plays to the end and is closed, or is closed where it is.
    void endVideo(bool watched) {
        ads::Network& n = ads::network();
        // With no video on show there is nothing to end, so the script fails here: it expected an
        // ad that did not appear.
        if (!n.videoOnShow()) fail("no video is on show");
        if (watched) n.watchToEnd();
        else n.close();
    }

    void bannerReadyAfter(const Args& a) {
        m_bannerReadyAfter = std::stod(a[0]);
        applyNetworkChoices();
    }

    // -- Expectations --

    FieldValue fieldValue(const TypeInfo& type, const std::string& field, Component* on) {
        // `on` picks the component to read; null means the one instance in the scene. A static
        // field ignores it.
        if (const FieldInfo* f = type.field(field)) return f->get(on ? *on : instanceOf(type));
        if (const StaticFieldInfo* s = type.staticField(field)) return s->get();
        fail(type.name + " has no field \"" + field + "\"");
    }

    // Sorts values into three ways of comparing: numbers and flags as doubles with a tolerance,
    // texts exactly, and references by object path. Anything else, such as a vector, colour, list
    // or asset, is refused.
    void compareField(const FieldValue& v, const std::string& op, const std::string& want) {
        double found = 0;
        if (auto* i = std::get_if<int>(&v)) found = *i;
        else if (auto* f = std::get_if<float>(&v)) found = *f;
        else if (auto* b = std::get_if<bool>(&v)) found = *b ? 1 : 0;
        else if (auto* s = std::get_if<std::string>(&v)) {
            if (op != "=" && op != "!=") fail("a text compares with = or != only");
            // Equality must agree with what was asked. For != with different texts both sides are
            // false, so there is no mismatch; for = with different texts they differ and the step
            // fails.
            if ((*s == want) != (op == "=")) mismatch(op + " \"" + want + "\"", "\"" + *s + "\"");
            return;
        } else if (std::holds_alternative<Object*>(v) || std::holds_alternative<Component*>(v)) {
            // A reference compares by the path of the object it is (or is on).
            const Object* o = std::holds_alternative<Object*>(v) ? std::get<Object*>(v) : nullptr;
            // A null component leaves `o` null, so both kinds of empty reference read as "null"
            // and a script can write `= null`.
            if (auto* c = std::get_if<Component*>(&v); c && *c) o = &(*c)->object();
            const std::string p = o ? o->path() : "null";
            if ((p == want) != (op == "=")) mismatch(op + " " + want, p);
            return;
        } else {
            fail("the field holds " + describe(v) + ", which does not compare");
        }
        double w = 0;
        // true and false are just 1 and 0 here, so a flag may be compared with 1 and an int field
        // holding 1 equals true.
        if (want == "true") w = 1;
        else if (want == "false") w = 0;
        else if (!parseNumber(want, w)) fail("\"" + want + "\" is not a number");
        if (!compareNumbers(found, op, w)) mismatch(op + " " + want, describe(v));
    }

    void expectScene(const Args& a) {
        long long idx = 0;
        const Scene& s = scene();
        // A word that reads as an integer is taken as a build index, anything else as a name. A
        // scene whose name is a number can therefore be checked only by its index.
        if (parseInt(a[0], idx) ? s.buildIndex() != idx : s.name() != a[0])
            mismatch("scene " + a[0], "\"" + s.name() + "\" (build index " + std::to_string(s.buildIndex()) + ")");
    }

    void expectActive(const Args& a) {
        Object& o = objectOf(a[0]);
        // Reads the object's own flag, which can be true while an inactive parent keeps the object
        // hidden.
        if (o.activeSelf() != (a[1] == "true")) mismatch(a[1], o.activeSelf() ? "true" : "false");
    }

    void expectField(const Args& a) {
        const auto dot = a[0].find('.');
        const TypeInfo& t = typeOf(a[0].substr(0, dot));
        compareField(fieldValue(t, a[0].substr(dot + 1), nullptr), a[1], a[2]);
    }

    // Reads the field on a named object, so it works where several instances make `expect field`
    // ambiguous.
    void expectComponent(const Args& a) {
        const auto dot = a[1].find('.');
        const TypeInfo& t = typeOf(a[1].substr(0, dot));
        Object& o = objectOf(a[0]);
        Component* on = nullptr;
        for (const auto& c : o.components())
            if (t.isInstance(c.get())) on = c.get();
        if (!on) fail("object " + o.path() + " has no " + t.name);
        compareField(fieldValue(t, a[1].substr(dot + 1), on), a[2], a[3]);
    }

    void expectText(const Args& a, bool whole) {
        const std::string found = textOf(a[0]);
        const std::string& want = a[1];
        // For the suffix form, "Cash: 250" against "250" compares 3 characters from position 9 - 3
        // = 6. The length test comes first because the subtraction is unsigned and would wrap for
        // a suffix longer than the text.
        const bool ok =
            whole ? found == want
                  : found.size() >= want.size() && found.compare(found.size() - want.size(), want.size(), want) == 0;
        if (!ok) mismatch((whole ? "\"" : "text ending in \"") + want + "\"", "\"" + found + "\"");
    }

    void expectCamera(const Args& a) {
        Camera& c = componentOf<Camera>(a[0], "camera");
        if (c.enabled != (a[1] == "enabled")) mismatch(a[1], c.enabled ? "enabled" : "disabled");
    }

    void expectColor(const Args& a) {
        const Material& m = materialOf(a[0]);
        // needFloats() checked these four words at parsing, so stof meets only numbers. With the
        // tolerance of 0.001, 0.502 matches a component of 128/255 (about 0.50196), while 0.5 does
        // not.
        const float want[4] = {std::stof(a[1]), std::stof(a[2]), std::stof(a[3]), std::stof(a[4])};
        const float have[4] = {m.color.r, m.color.g, m.color.b, m.color.a};
        for (int i = 0; i < 4; ++i)
            if (std::abs(want[i] - have[i]) > 0.001f)
                mismatch(a[1] + " " + a[2] + " " + a[3] + " " + a[4], describe(FieldValue{m.color}));
    }

    void expectMaterial(const Args& a) {
        Renderer& r = componentOf<Renderer>(a[0], "renderer");
        const Material* m = r.shownMaterial();
        // A renderer without a material reads as "(none)", which a script can name to check for
        // exactly that.
        const std::string name = m ? m->name() : "(none)";
        if (name != a[1]) mismatch("material " + a[1], name);
    }

    void expectInteractable(const Args& a) {
        Button& b = componentOf<Button>(a[0], "button");
        if (b.interactable != (a[1] == "true")) mismatch(a[1], b.interactable ? "true" : "false");
    }

    /// Local position, or world Euler angles in degrees compared modulo 360.
    void expectVector(const Args& a, bool euler) {
        Object& o = objectOf(a[0]);
        const Vec3 v = euler ? o.transform().eulerAngles() : o.transform().localPosition;
        const float have[3] = {v.x, v.y, v.z};
        for (int i = 0; i < 3; ++i) {
            // A coordinate written as _ is left out, so `_ 0 _` checks y alone.
            if (a[1 + i] == "_") continue;
            const float want = std::stof(a[1 + i]);
            float diff = std::abs(want - have[i]);
            if (euler) {
                // Takes the shorter way round the circle. For 350 against -10 the difference of
                // 360 becomes 0, and for 1 against 359 the 358 becomes 2 rather than staying
                // large.
                diff = std::fmod(diff, 360.0f);
                diff = std::min(diff, 360.0f - diff);
            }
            if (diff > 0.001f) mismatch(a[1] + " " + a[2] + " " + a[3], describe(FieldValue{v}));
        }
    }

    void expectFile(const Args& a) {
        std::error_code ec;
        // The overload with an error code does not throw for a path that cannot be examined; that
        // simply counts as no such file.
        if (!std::filesystem::exists(a[0], ec)) mismatch("file " + a[0], "no such file");
    }

    void expectAdExtra(const Args& a) {
        const ads::Network& n = ads::network();
        if (n.requests().empty()) mismatch("an ad request", "none");
        const auto& extras = n.requests().back().extras;
        auto it = extras.find(a[0]);
        // An absent extra reads as "none", so writing none as the value checks that the last
        // request did not carry the key.
        const std::string found = it == extras.end() ? "none" : it->second;
        if (found != a[1]) mismatch(a[0] + " = " + a[1], found);
    }

    void expectAdRequests(const Args& a) {
        const long long n = static_cast<long long>(ads::network().requests().size());
        if (n != std::stoll(a[0])) mismatch(a[0] + " requests", std::to_string(n));
    }

    void expectBanner(const Args& a) {
        const bool shown = ads::network().bannerShown();
        if (shown != (a[0] == "shown")) mismatch("banner " + a[0], shown ? "shown" : "hidden");
    }

    /// expect store KEY [OP] VALUE (`stored`), expect no-store KEY.
    void expectStore(const Args& a, bool stored) {
        // While the game runs, its own open store is read. Otherwise the file is opened for this
        // one check, and `opened` keeps that Store alive for as long as `s` refers to it.
        auto opened = m_rt.running() ? nullptr : Store::open(m_rt.storePath());
        const Store& s = m_rt.running() ? store() : *opened;
        const std::string& key = a[0];
        if (!stored) {
            if (s.hasKey(key)) mismatch("no key \"" + key + "\"", "the key is stored");
            return;
        }
        if (!s.hasKey(key)) mismatch("key \"" + key + "\"", "no such key");
        const std::string op = a.size() == 3 ? a[1] : "=";
        const std::string& want = a.back();
        // Asking twice with different fallbacks shows whether the value is an integer: a stored 5
        // gives 5 both times, while a text gives back the two fallbacks, which differ.
        const int lo = s.getInt(key, std::numeric_limits<int>::min());
        const int hi = s.getInt(key, std::numeric_limits<int>::max());
        const bool isInt = lo == hi;
        // VALUE is the last word of the command, so the last flag is its own. The flags follow the
        // command's full word list, not `a`, from which the verb's name has been removed.
        const bool wantQuoted = m_cmd->quoted.back();
        long long wantInt = 0;
        // An integer is compared as a number only against an unquoted integer. `expect store money
        // "250"` therefore fails when the integer 250 is stored, and the message says that an
        // integer was found.
        if (isInt && !wantQuoted && parseInt(want, wantInt)) {
            if (!compareNumbers(lo, op, static_cast<double>(wantInt))) mismatch(op + " " + want, std::to_string(lo));
            return;
        }
        const std::string text = s.getText(key, "");
        if (isInt) mismatch(op + " \"" + want + "\"", "the integer " + std::to_string(lo));
        if (op != "=" && op != "!=") fail("a text compares with = or != only");
        if ((text == want) != (op == "=")) mismatch(op + " \"" + want + "\"", "\"" + text + "\"");
    }

    void expectLog(const std::string& line) {
        const Log& l = log();
        // written() counts all lines so far while lines() holds the kept tail, so the difference
        // is the number of the oldest kept line. With 1000 written and 200 kept it is 800: a mark
        // of 950 starts the search at entry 150, and a mark of 700 starts at 0.
        const std::size_t firstKept = l.written() - l.lines().size();
        const std::size_t from = m_logMark > firstKept ? m_logMark - firstKept : 0;
        for (std::size_t i = from; i < l.lines().size(); ++i) {
            const auto& ln = l.lines()[i];
            if (ln.text == line || "[" + ln.category + "] " + ln.text == line) {
                // The mark moves just past the matching line. One logged line cannot satisfy two
                // expectations, and expectations must follow the order of the log; lines skipped
                // on the way are passed for good.
                m_logMark = firstKept + i + 1;
                return;
            }
        }
        std::string recent;
        // Shows at most five of the lines searched, enough to spot a near miss without flooding
        // the message.
        for (std::size_t i = from; i < l.lines().size() && i < from + 5; ++i) recent += "\n    " + l.lines()[i].text;
        mismatch("a log line \"" + line + "\"", recent.empty() ? "no new lines" : "only:" + recent);
    }

    std::string textOf(const std::string& target) {
        Thing t = resolve(target);
        Object* o = t.object;
        if (!o && t.component) o = &t.component->object();
        if (!o) fail("\"" + target + "\" is not an object");
        // The order decides for an object with several of these components: a label on a button's
        // own object is read before the button's text.
        if (auto* l = o->getComponent<Label>()) return l->text;
        if (auto* f = o->getComponent<InputField>()) return f->text;
        if (auto* x = o->getComponent<Text3D>()) return x->text;
        if (auto* b = o->getComponent<Button>()) return b->text;
        fail("object " + o->path() + " shows no text (no label, input field, 3D text or button)");
    }

    // Accepts a material asset by name or an object whose renderer shows one. As resolve() tries
    // objects first, a name shared by both means the object.
    const Material& materialOf(const std::string& target) {
        Thing t = resolve(target);
        if (auto* m = dynamic_cast<Material*>(t.asset)) return *m;
        if (t.asset) fail("asset \"" + t.asset->name() + "\" is not a material");
        Object* o = t.object;
        if (Renderer* r = o ? o->getComponent<Renderer>() : nullptr) {
            if (const Material* m = r->shownMaterial()) return *m;
            fail("the renderer of " + o->path() + " has no material");
        }
        fail("\"" + target + "\" is neither a material nor an object with a renderer");
    }

private:
    Runtime& m_rt;
    std::string m_file;
    // Points into the Scenario's own command list, which stays in place while Scenario::run()
    // walks it.
    const Scenario::Command* m_cmd = nullptr;
    // A position in the count of all lines ever written, not an index into the kept lines, so it
    // stays right when old lines are dropped.
    std::size_t m_logMark = 0;
    std::optional<double> m_bannerReadyAfter;
    // Three states: unset leaves the network's answer alone, true makes loads succeed, and false
    // makes them fail with m_failText.
    std::optional<bool> m_fill;
    std::string m_failText;
};

// ---- The verbs ---------------------------------------------------------------------------------------------

/// One verb of the language: its name (a second word names a kind: `expect scene`, `ads fill`), its arguments
/// as docs/scenarios.md writes them, a line of help, the argument count, the check made when the script is read,
/// and the handler that runs it. This table is the only list of verbs: parsing, running and the reference in
/// the docs all come from it.
struct Verb {
    std::string_view name;
    std::string_view args;
    std::string_view help;
    // Counts the words after the verb's name, so `expect text` with a target and a text has two.
    int minArgs;
    int maxArgs;
    std::string (*check)(const Args&);  ///< A reason the arguments are bad, or empty; null: any words.
    void (*run)(Runner&, const Args&);
    // Entries that leave this out get false, and Runner::run() then refuses them while the game is
    // stopped.
    bool beforeStart = false;  ///< Also allowed while the game is not running.
};

using R = Runner;

// Built once, at first use, and never changed afterwards, so the pointers findVerb() returns stay
// valid. The order of the entries is also the order of the printed reference.
const std::vector<Verb>& verbTable() {
    static const std::vector<Verb> table = {
        {"store-int", "KEY N", "before start: put an integer in the store file", 2, 2,
         [](const Args& a) { return needInt(a[1], "the value"); }, [](R& r, const Args& a) { r.putStore(a, true); },
         true},
        {"store-text", "KEY \"T\"", "before start: put a text in the store file", 2, 2, nullptr,
         [](R& r, const Args& a) { r.putStore(a, false); }, true},
        {"start", "", "start the game (first scene of the build list)", 0, 0, nullptr,
         [](R& r, const Args&) { r.start(false); }, true},
        {"relaunch", "", "quit and start again (store reopened, statics and materials back to initial)", 0, 0, nullptr,
         [](R& r, const Args&) { r.start(true); }, true},
        {"frames", "N", "advance N frames of 1/60 s", 1, 1,
         [](const Args& a) {
             std::string e = needInt(a[0], "the frame count");
             // The sign is looked at only once needInt() has accepted the word, because stoll
             // would throw on anything else.
             return e.empty() && std::stoll(a[0]) < 0 ? "the frame count must not be negative" : e;
         },
         [](R& r, const Args& a) { r.frames(std::stoll(a[0])); }},
        {"seconds", "S", "advance S seconds of game time (in frames of 1/60 s)", 1, 1,
         [](const Args& a) {
             std::string e = needNumber(a[0], "the seconds");
             if (!e.empty()) return e;
             const double s = std::stod(a[0]);
             if (s < 0) return std::string("the seconds must not be negative");
             // The limit is 2147483647 / 60 = 35791394 whole seconds, or 2147483640 frames. The
             // handler rounds to the nearest frame: the float 1/60 lies slightly above the true
             // value, so 0.5 s divides to just under 30 and cutting off would play 29.
             return s > kMaxScriptSeconds
                        ? "the seconds must be at most " + std::to_string(static_cast<long long>(kMaxScriptSeconds))
                        : std::string();
         },
         [](R& r, const Args& a) { r.frames(std::llround(std::stod(a[0]) / Runtime::kHeadlessFrameSeconds)); }},
        {"press", "TARGET [ARG]",
         "click a button (fails when inactive, not interactable or covered); ARG replaces its "
         "argument",
         1, 2, [](const Args& a) { return a.size() > 1 ? needArg(a[1]) : std::string(); },
         [](R& r, const Args& a) { r.press(a); }},
        {"press-op", "Class.op [ARG]", "click the one usable button bound to that operation (with that argument)", 1, 2,
         [](const Args& a) {
             std::string e = needOp(a[0]);
             return e.empty() && a.size() > 1 ? needArg(a[1]) : e;
         },
         [](R& r, const Args& a) { r.pressOp(a); }},
        {"hold", "TARGET", "press a button and keep it down (pedals, brake)", 1, 1, nullptr,
         [](R& r, const Args& a) { r.holdRelease(true, a[0]); }},
        {"release", "TARGET", "release a held button", 1, 1, nullptr,
         [](R& r, const Args& a) { r.holdRelease(false, a[0]); }},
        // The operation and its argument are checked against the registry when it runs.
        {"call", "[TARGET] Class.op [ARG]",
         "run an operation now, between two frames (without TARGET: the one "
         "instance)",
         1, 3, nullptr, [](R& r, const Args& a) { r.call(a); }},
        {"type", "TARGET \"TEXT\"", "type into an input field", 2, 2, nullptr,
         [](R& r, const Args& a) { r.typeText(a); }},
        {"select", "TARGET N", "choose entry N of a dropdown", 2, 2,
         [](const Args& a) { return needInt(a[1], "the entry"); }, [](R& r, const Args& a) { r.selectEntry(a); }},
        {"slide", "TARGET X", "move a slider to X", 2, 2, [](const Args& a) { return needFloat(a[1], "the value"); },
         [](R& r, const Args& a) { r.slide(a); }},
        {"axis", "NAME X", "hold an input axis at X (until changed)", 2, 2,
         [](const Args& a) { return needFloat(a[1], "the axis value"); },
         [](R&, const Args& a) { input().setOverride(a[0], static_cast<float>(std::stod(a[1]))); }},
        {"key", "NAME", "press a key for one frame", 1, 1, nullptr, [](R& r, const Args& a) { r.key(a[0]); }},
        {"ads fill", "", "the next rewarded-ad loads succeed", 0, 0, nullptr,
         [](R& r, const Args&) { r.answerAds(true, {}); }, true},
        {"ads fail", "\"ERROR\"", "the next rewarded-ad loads fail with that error", 1, 1, nullptr,
         [](R& r, const Args& a) { r.answerAds(false, a[0]); }, true},
        {"ads watch", "", "the video on show plays to the end and the player closes it: paid", 0, 0, nullptr,
         [](R& r, const Args&) { r.endVideo(true); }, true},
        {"ads close", "", "the player closes the video on show (before its end: no reward)", 0, 0, nullptr,
         [](R& r, const Args&) { r.endVideo(false); }, true},
        {"banner ready-after", "S", "the banner placement becomes ready S seconds after the banner SDK starts", 1, 1,
         [](const Args& a) { return needNumber(a[0], "the seconds"); },
         [](R& r, const Args& a) { r.bannerReadyAfter(a); }, true},
        {"expect scene", "NAME|INDEX", "the active scene's name or build index", 1, 1, nullptr,
         [](R& r, const Args& a) { r.expectScene(a); }},
        {"expect active", "TARGET true|false", "the object's own active flag", 2, 2,
         [](const Args& a) { return needBool(a[1]); }, [](R& r, const Args& a) { r.expectActive(a); }},
        {"expect store", "KEY [OP] VALUE", "the stored value (OP as for fields, default =)", 2, 3,
         [](const Args& a) { return a.size() == 3 ? needComparison(a[1]) : std::string(); },
         [](R& r, const Args& a) { r.expectStore(a, true); }},
        {"expect no-store", "KEY", "nothing is stored under KEY", 1, 1, nullptr,
         [](R& r, const Args& a) { r.expectStore(a, false); }},
        {"expect field", "Class.field OP VALUE",
         "a static field or the one instance's field; OP: = != < <= > >= "
         "(texts: = !=)",
         3, 3,
         [](const Args& a) {
             std::string e = needOp(a[0]);
             return e.empty() ? needComparison(a[1]) : e;
         },
         [](R& r, const Args& a) { r.expectField(a); }},
        {"expect component", "TARGET Class.field OP VALUE", "a field of that behaviour on that object", 4, 4,
         [](const Args& a) {
             std::string e = needOp(a[1]);
             return e.empty() ? needComparison(a[2]) : e;
         },
         [](R& r, const Args& a) { r.expectComponent(a); }},
        {"expect text", "TARGET \"TEXT\"", "what a label, input field, 3D text or button shows", 2, 2, nullptr,
         [](R& r, const Args& a) { r.expectText(a, true); }},
        {"expect text-ends", "TARGET \"SUFFIX\"", "what it shows ends so", 2, 2, nullptr,
         [](R& r, const Args& a) { r.expectText(a, false); }},
        {"expect camera", "TARGET enabled|disabled", "the camera's enabled flag", 2, 2,
         [](const Args& a) { return needOneOf(a[1], "enabled", "disabled"); },
         [](R& r, const Args& a) { r.expectCamera(a); }},
        {"expect color", "TARGET R G B A", "a material, or the one an object's renderer shows (within 0.001)", 5, 5,
         [](const Args& a) { return needFloats(a, 1, "a colour component", false); },
         [](R& r, const Args& a) { r.expectColor(a); }},
        {"expect material", "TARGET NAME", "the name of the material the object's renderer shows", 2, 2, nullptr,
         [](R& r, const Args& a) { r.expectMaterial(a); }},
        {"expect interactable", "TARGET true|false", "the button's interactable flag", 2, 2,
         [](const Args& a) { return needBool(a[1]); }, [](R& r, const Args& a) { r.expectInteractable(a); }},
        {"expect local-position", "TARGET X Y Z", "within 0.001; `_` matches anything", 4, 4,
         [](const Args& a) { return needFloats(a, 1, "a coordinate", true); },
         [](R& r, const Args& a) { r.expectVector(a, false); }},
        {"expect euler", "TARGET X Y Z", "world angles in degrees, modulo 360, within 0.001; `_` matches anything", 4,
         4, [](const Args& a) { return needFloats(a, 1, "a coordinate", true); },
         [](R& r, const Args& a) { r.expectVector(a, true); }},
        {"expect log", "\"LINE\"", "a line logged since the last expect log (text, or \"[category] text\")", 1, 1,
         nullptr, [](R& r, const Args& a) { r.expectLog(a[0]); }},
        {"expect file", "PATH", "a file exists (relative to the working folder)", 1, 1, nullptr,
         [](R& r, const Args& a) { r.expectFile(a); }},
        {"expect ad-extra", "KEY VALUE|none", "an extra of the last rewarded-ad request", 2, 2, nullptr,
         [](R& r, const Args& a) { r.expectAdExtra(a); }},
        {"expect ad-requests", "N", "rewarded-ad requests so far in this run", 1, 1,
         [](const Args& a) { return needInt(a[0], "the request count"); },
         [](R& r, const Args& a) { r.expectAdRequests(a); }},
        {"expect banner", "shown|hidden", "whether the banner is on show", 1, 1,
         [](const Args& a) { return needOneOf(a[0], "shown", "hidden"); },
         [](R& r, const Args& a) { r.expectBanner(a); }},
    };
    return table;
}

/// The verb that `words` begin with; `nameWords` is how many words its name takes. Null with `error` set when
/// there is none.
const Verb* findVerb(const Args& words, std::size_t& nameWords, std::string& error) {
    // `words` must not be empty. A verb whose full name is the first word wins at once; otherwise
    // the two-word verbs starting with it are gathered, and the second word picks among them.
    const std::vector<Verb>& table = verbTable();
    // The trailing space keeps the match to whole words: "ads" finds "ads fill" but would not find
    // a verb that merely begins with those letters.
    const std::string group = words[0] + " ";
    std::vector<const Verb*> kinds;  // the verbs of the group words[0] names, if it is one
    for (const Verb& v : table) {
        if (v.name == words[0]) {
            nameWords = 1;
            return &v;
        }
        if (v.name.starts_with(group)) kinds.push_back(&v);
    }
    if (kinds.empty()) {
        error = "unknown verb \"" + words[0] + "\"";
        return nullptr;
    }
    if (words.size() > 1)
        for (const Verb* v : kinds)
            if (v->name.substr(group.size()) == words[1]) {
                nameWords = 2;
                return v;
            }
    // Name the kinds: the expectations by their names, the few kinds of the other groups in full.
    const bool expectation = words[0] == "expect";
    std::string list;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        std::string one(kinds[i]->name.substr(expectation ? group.size() : 0));
        if (!expectation && !kinds[i]->args.empty()) one += " " + std::string(kinds[i]->args);
        // Joins the kinds with commas and, outside the expectations, a final "or". For a lone
        // `ads` the message reads: expected ads fill, ads fail "ERROR", ads watch or ads close.
        list += (i == 0 ? "" : !expectation && i + 1 == kinds.size() ? " or " : ", ") + one;
    }
    if (!expectation) error = "expected " + list;
    else if (words.size() > 1) error = "unknown expectation \"" + words[1] + "\" (" + list + ")";
    else error = "expect needs what to check (" + list + ")";
    return nullptr;
}

void Runner::run(const Scenario::Command& c) {
    // Set before anything that can fail, since fail() quotes the line and text of this command.
    m_cmd = &c;
    std::size_t nameWords = 0;
    std::string error;
    const Verb* verb = findVerb(c.words, nameWords, error);
    if (!verb) fail(error);  // parse() refuses such lines; a hand-built command can still hold one
    if (!verb->beforeStart) requireRunning();
    // Drops the name, so `expect text Title "Hi"` hands over Title and Hi. Handlers index these
    // words directly and count on parse() having checked their number.
    verb->run(*this, Args(c.words.begin() + static_cast<std::ptrdiff_t>(nameWords), c.words.end()));
}

}  // namespace

// Stops at the first bad line and returns an empty Scenario with `error` set. On success `error`
// is empty, which is how a caller tells a failure from a script without commands.
Scenario Scenario::parse(const std::string& text, const std::string& fileLabel, std::string& error) {
    Scenario s;
    s.m_file = fileLabel;
    error.clear();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines are counted too, so messages give the line number an editor
        // shows.
        ++number;
        Command c;
        c.line = number;
        std::string why;
        if (!splitWords(line, c.words, c.quoted, why)) {
            error = fileLabel + ":" + std::to_string(number) + ": " + why;
            return {};
        }
        if (c.words.empty()) continue;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        // Kept for failure messages, without indentation. At least one word was found, so there is
        // a character that is not blank and the search cannot return npos.
        c.text = line.substr(line.find_first_not_of(" \t"));
        const std::string at = fileLabel + ":" + std::to_string(number) + ": ";
        std::size_t nameWords = 0;
        const Verb* verb = findVerb(c.words, nameWords, error);
        if (!verb) {
            error = at + error;
            return {};
        }
        const Args args(c.words.begin() + static_cast<std::ptrdiff_t>(nameWords), c.words.end());
        const int n = static_cast<int>(args.size());
        // The count must be tested before the verb's own check, because those checks read a[1] and
        // further words without looking at the size.
        if (n < verb->minArgs || n > verb->maxArgs) {
            error = at + std::string(verb->name) + " takes " + std::to_string(verb->minArgs) +
                    (verb->minArgs == verb->maxArgs ? "" : " to " + std::to_string(verb->maxArgs)) +
                    " arguments, found " + std::to_string(n);
            return {};
        }
        if (std::string bad = verb->check ? verb->check(args) : std::string(); !bad.empty()) {
            error = at + bad;
            return {};
        }
        s.m_commands.push_back(std::move(c));
    }
    return s;
}

Scenario Scenario::load(const std::string& path, std::string& error) {
    std::string text;
    if (!readTextFile(path, text)) {
        error = path + ": cannot read the script";
        return {};
    }
    // The path serves as the label too, so messages begin with a file name that can be opened.
    return parse(text, path, error);
}

bool Scenario::run(Runtime& runtime, std::string& failure) const {
    // A new Runner for each run means that the log position and the remembered ad choices start
    // empty, even when the same Scenario is played again.
    Runner r(runtime, m_file);
    try {
        for (const Command& c : m_commands) r.run(c);
    } catch (const Failure& f) {
        // Only a failed step is turned into a message; other exceptions pass through to the
        // caller. The remaining commands are skipped and the game is left in the state the failure
        // found.
        failure = f.message;
        return false;
    }
    return true;
}

}  // namespace platform

namespace platform {

std::string Scenario::verbReference() {
    // The usage column is as wide as the longest usage that still leaves room for the help on its line.
    constexpr std::size_t kColumn = 41;
    std::string out;
    for (const Verb& v : verbTable()) {
        std::string usage(v.name);
        if (!v.args.empty()) usage += " " + std::string(v.args);
        out += usage;
        // Pads a usage of up to 39 characters to column 41, so `frames N` with 8 characters gets
        // 33 spaces. A longer one gets two spaces and pushes its help to the right, so the two
        // never run together.
        out += usage.size() + 1 < kColumn ? std::string(kColumn - usage.size(), ' ') : std::string("  ");
        out += std::string(v.help) + "\n";
    }
    return out;
}

}  // namespace platform
