/*
 * Turns a scene's YAML text into descriptions of objects, and those descriptions into live objects
 * and components. Text first passes a bracket-depth check, then parser events build a Node tree,
 * which a recursive walk checks and converts, expanding prefab files from a cache that worker
 * threads may have begun to fill. Building is a separate later step in two passes: objects and
 * components are created first, and their fields are read afterwards, so that a path can refer to
 * an object listed further down. Problems in the text come back as a message with file, line and
 * column, and the first one found ends the work.
 */
#include "platform/core/SceneFile.hpp"

#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <set>
#include <sstream>
#include <system_error>
#include <thread>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Registry.hpp"

namespace platform {

namespace {

constexpr int kMaxDepth = 64;                 ///< Deepest nesting of YAML values or objects accepted.
constexpr std::size_t kMaxNodes = 2'000'000;  ///< Guards against alias bombs.
constexpr int kMaxPrefabDepth = 16;           ///< Prefabs inside prefabs; deeper means a cycle.
/// Magnitudes of a scale factor: smaller flattens an object to nothing (and its collider with it), larger
/// makes a kilometre of a metre.
constexpr float kMinScale = 0.001f;
// Both limits are compared with the absolute value and are themselves allowed, so -0.5 passes as a
// mirrored half size while 0 is refused.
constexpr float kMaxScale = 1000.0f;

/// Why `name` cannot name an object, or empty: it must be UTF-8 (no overlong forms, surrogates or code points
/// past U+10FFFF) without control characters (C0, DEL, C1; NUL among them), since names end up in paths,
/// log lines and scripts.
std::string nameProblem(const std::string& name) {
    char buf[96];
    // An empty name passes this loop and counts as no problem; parseObject refuses empty names
    // itself.
    for (std::size_t i = 0; i < name.size();) {
        const auto c = static_cast<unsigned char>(name[i]);
        // The lead byte fixes the length. 0xC0 and 0xC1 could only begin overlong forms and bytes
        // above 0xF4 would pass U+10FFFF, so they get length 0, as does a continuation byte
        // standing where a character should begin.
        const int len = c < 0x80                   ? 1
                        : (c >= 0xC2 && c <= 0xDF) ? 2
                        : (c >= 0xE0 && c <= 0xEF) ? 3
                        : (c >= 0xF0 && c <= 0xF4) ? 4
                                                   : 0;
        char32_t cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
        // A sequence cut off by the end of the string must fail here, before the loop below
        // indexes its continuation bytes.
        bool ok = len > 0 && i + static_cast<std::size_t>(len) <= name.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto cc = static_cast<unsigned char>(name[i + static_cast<std::size_t>(k)]);
            ok = (cc & 0xC0) == 0x80;
            // Each continuation byte adds six bits. For the bytes C3 A9, the lead leaves 3, and (3
            // << 6) | 0x29 gives 0xE9.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // The length alone does not rule out overlong forms or surrogates: E0 80 80 decodes to 0,
        // and ED A0 80 decodes to 0xD800. Both are refused here.
        if (ok && len == 3) ok = cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF);
        if (ok && len == 4) ok = cp >= 0x10000 && cp <= 0x10FFFF;
        if (!ok) {
            std::snprintf(buf, sizeof buf, "name is not valid UTF-8 (byte 0x%02X at byte %zu)", c, i + 1);
            return buf;
        }
        // This test needs the decoded code point, not the raw byte: C2 85 is valid UTF-8 but
        // decodes to the control character U+0085.
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) {
            std::snprintf(buf, sizeof buf, "name holds the control character U+%04X (at byte %zu)",
                          static_cast<unsigned>(cp), i + 1);
            return buf;
        }
        i += static_cast<std::size_t>(len);
    }
    return {};
}

/// Builds our Node tree straight from the YAML parser's events (no intermediate node graph: several times
/// faster than loading yaml-cpp nodes and converting them). Keys must be plain texts and unique; aliases are
/// expanded as copies, counted against kMaxNodes.
class NodeBuilder final : public YAML::EventHandler {
public:
    // Thrown to leave the YAML parser from inside an event, and caught in parseYaml. It does not
    // derive from std::exception, so it needs a catch clause of its own.
    struct Failure {
        std::string message;
    };

    // The tree is written through this reference, so the root must outlive the builder. It is
    // assigned when the outermost value is complete, and a failure before that leaves it
    // untouched.
    NodeBuilder(std::string file, Node& root) : m_file(std::move(file)), m_root(root) {}

    void OnDocumentStart(const YAML::Mark&) override {}
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override {
        Node n;
        at(n, mark);
        finish(std::move(n), anchor, mark);
    }
    void OnAlias(const YAML::Mark& mark, YAML::anchor_t anchor) override {
        // An anchor becomes defined when its value is complete. An alias inside the very
        // collection it names, as in &a [*a], therefore fails here instead of copying an
        // unfinished node.
        if (anchor == 0 || anchor > m_anchors.size() || !m_anchors[anchor - 1].defined)
            fail(mark, "an alias names no anchor");
        const Anchored& a = m_anchors[anchor - 1];
        // The copy's whole size is charged before the copy is made, so the limit stops the
        // expansion before it takes the memory. A list of 10 scalars counts 11, and each alias to
        // it adds 11 more. The false below keeps finish from counting the alias once again.
        count(mark, a.nodes);
        // The copied node keeps the line and column of the anchored value, so a later message
        // about it points to where the value was written and not to the alias.
        finish(Node(a.node), 0, mark, false);
    }
    void OnScalar(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
                  const std::string& value) override {
        Node n;
        at(n, mark);
        n.kind = Node::Kind::Scalar;
        n.scalar = value;
        // yaml-cpp reports a quoted scalar without an explicit tag as "!" and a plain one as "?",
        // which is how quoted text stays distinguishable from a bare word.
        n.quoted = tag == "!";
        finish(std::move(n), anchor, mark);
    }
    void OnSequenceStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                         YAML::EmitterStyle::value) override {
        open(mark, Node::Kind::Sequence, anchor);
    }
    void OnSequenceEnd() override { close(); }
    void OnMapStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                    YAML::EmitterStyle::value) override {
        open(mark, Node::Kind::Map, anchor);
    }
    void OnMapEnd() override { close(); }

    bool done() const { return m_done; }

private:
    // A list or map whose end has not been read yet. The stack of these mirrors the nesting at the
    // current event, innermost last.
    struct Open {
        Node node;
        YAML::anchor_t anchor = 0;
        std::size_t firstCount = 0;  ///< Node count when it opened (for its anchor's size).
        bool haveKey = false;        ///< Map: a key was read and waits for its value.
        std::string key;
    };
    // A finished anchored value, stored at index anchor - 1 because yaml-cpp numbers anchors from
    // 1 and uses 0 for none. The node count is what each alias to it will cost.
    struct Anchored {
        Node node;
        std::size_t nodes = 0;
        bool defined = false;
    };

    // yaml-cpp counts lines and columns from 0 while messages count from 1, hence the added ones
    // here and in at().
    [[noreturn]] void fail(const YAML::Mark& m, const std::string& why) {
        throw Failure{m_file + ":" + std::to_string(m.line + 1) + ":" + std::to_string(m.column + 1) + ": " + why};
    }
    static void at(Node& n, const YAML::Mark& m) {
        n.line = m.line + 1;
        n.column = m.column + 1;
    }
    // The total runs over the whole document, with expanded aliases included, and going past the
    // limit throws.
    void count(const YAML::Mark& m, std::size_t n) {
        m_count += n;
        if (m_count > kMaxNodes) fail(m, "the file is too large (too many values)");
    }

    void open(const YAML::Mark& mark, Node::Kind kind, YAML::anchor_t anchor) {
        // A map that holds no key is waiting for one, so a list or map starting now stands in key
        // position. It is refused at its start, before its contents are read.
        if (!m_stack.empty() && m_stack.back().node.isMap() && !m_stack.back().haveKey)
            fail(mark, "a key must be a plain text");
        // The check comes before the push, so 64 collections may be open at once and the 65th
        // fails.
        if (m_stack.size() >= static_cast<std::size_t>(kMaxDepth)) fail(mark, "values nested too deeply");
        count(mark, 1);
        Open o;
        at(o.node, mark);
        o.node.kind = kind;
        o.anchor = anchor;
        // This is the total before the collection itself was counted, so the difference taken in
        // close() covers the collection and everything in it.
        o.firstCount = m_count - 1;
        m_stack.push_back(std::move(o));
    }

    // The entry is popped before it is placed, so that place() finds the parent on top of the
    // stack. The value is remembered before it is placed, because placing moves it away. The end
    // event brings no position, and none is needed: the node got its own when it was opened.
    void close() {
        Open o = std::move(m_stack.back());
        m_stack.pop_back();
        const YAML::Mark mark{};
        remember(o.anchor, o.node, m_count - o.firstCount);
        place(std::move(o.node), mark);
    }

    // Common path of values that are complete in one event. The anchor must be remembered before
    // the move into the tree, which leaves the node emptied.
    void finish(Node n, YAML::anchor_t anchor, const YAML::Mark& mark, bool counted = true) {
        if (counted) count(mark, 1);
        remember(anchor, n, 1);
        place(std::move(n), mark);
    }

    void remember(YAML::anchor_t anchor, const Node& n, std::size_t nodes) {
        if (anchor == 0) return;
        // Growing may leave gaps for anchors whose values are not finished yet; such entries keep
        // defined at false until their own turn comes.
        if (m_anchors.size() < anchor) m_anchors.resize(anchor);
        m_anchors[anchor - 1] = {n, nodes, true};
    }

    // Hands a finished value to whatever encloses it: the root if nothing is open, the end of a
    // list, or a map, where keys and values take turns. For "a: 1" the first call stores "a" as
    // the waiting key, and the second pairs it with 1 and clears the key.
    void place(Node n, const YAML::Mark& mark) {
        if (m_stack.empty()) {
            m_root = std::move(n);
            m_done = true;
            return;
        }
        Open& parent = m_stack.back();
        if (parent.node.isSequence()) {
            parent.node.items.push_back(std::move(n));
        } else if (!parent.haveKey) {
            YAML::Mark km;
            // The node's position counts from 1 and fail() adds 1 again, so it is taken back to
            // the parser's numbering first.
            km.line = n.line - 1;
            km.column = n.column - 1;
            // Lists and maps written as keys are refused in open(), but a null, or an alias that
            // stands for a collection, reaches this point.
            if (!n.isScalar()) fail(n.line > 0 ? km : mark, "a key must be a plain text");
            // Keys are compared by their text alone, so a quoted "a" and a bare a in the same map
            // are duplicates.
            for (const auto& e : parent.node.entries)
                if (e.first == n.scalar) fail(km, "duplicate key \"" + n.scalar + "\"");
            parent.key = std::move(n.scalar);
            parent.haveKey = true;
        } else {
            parent.node.entries.push_back({std::move(parent.key), std::move(n)});
            // A moved-from string has an unspecified value, so the key is reset explicitly before
            // the next one is read.
            parent.key.clear();
            parent.haveKey = false;
        }
    }

    std::string m_file;
    Node& m_root;
    std::vector<Open> m_stack;
    std::vector<Anchored> m_anchors;
    std::size_t m_count = 0;
    bool m_done = false;
};

/// Rejects bracket nesting the YAML parser would recurse into without bound.
bool nestingTooDeep(const std::string& text) {
    // Counts unclosed flow brackets in one scan of the raw text, without parsing it. It has to run
    // before the YAML parser, since NodeBuilder's own depth limit works only once events arrive.
    int depth = 0;
    // Brackets inside quotes are text and do not count. Both states end at a newline, so that an
    // apostrophe in a plain word such as don't cannot switch off counting for the rest of the
    // file.
    bool inSingle = false;
    bool inDouble = false;
    for (char c : text) {
        if (c == '\'' && !inDouble) inSingle = !inSingle;
        else if (c == '"' && !inSingle) inDouble = !inDouble;
        else if (c == '\n') inSingle = inDouble = false;
        else if (!inSingle && !inDouble) {
            if (c == '[' || c == '{') {
                if (++depth > kMaxDepth) return true;
            } else if ((c == ']' || c == '}') && depth > 0) {
                // A stray closing bracket must not take the depth below zero, or later opening
                // brackets would get more than the allowed depth.
                --depth;
            }
        }
    }
    return false;
}

// Gives messages the form "file:line:column: /Room/Door: reason"; the object path is left out when
// it is empty.
std::string at(const std::string& file, const Node& n, const std::string& objectPath, const std::string& why) {
    return file + ":" + std::to_string(n.line) + ":" + std::to_string(n.column) + ": " +
           (objectPath.empty() ? std::string() : objectPath + ": ") + why;
}

using ObjectDesc = SceneFile::ObjectDesc;
using ComponentDesc = SceneFile::ComponentDesc;

/// A prefab file read and parsed into its YAML tree, or why it could not be.
struct ParsedPrefab {
    std::string file;
    bool found = false;
    bool tooDeep = false;
    Node root;
    std::string error;
};

// Runs on a worker thread or in place, so it touches no parser state and returns every outcome in
// the result. The path is filled in before the read, because the message about a missing prefab
// names it.
ParsedPrefab parsePrefabFile(const std::string& scenesDir, const std::string& name) {
    ParsedPrefab p;
    p.file = (std::filesystem::path(scenesDir) / "prefabs" / (name + ".yaml")).string();
    std::string text;
    if (!readTextFile(p.file, text)) return p;
    p.found = true;
    // Depth is tested here as well as in parseYaml, so that it sets a flag and loadPrefab can
    // report it at the place that uses the prefab.
    if (nestingTooDeep(text)) {
        p.tooDeep = true;
        return p;
    }
    p.root = parseYaml(text, p.file, p.error);
    return p;
}

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
PrefetchWorkerStarter g_startWorker = nullptr;  // a single-threaded browser build has no threads at all
#else
std::thread startThread(std::function<void()> work) { return std::thread(std::move(work)); }
PrefetchWorkerStarter g_startWorker = startThread;
#endif

// Refuses "..", and a leading slash, since joining an absolute path to a directory discards the
// directory. A slash further in is allowed: "props/door" leads to prefabs/props/door.yaml.
bool plainPrefabName(const std::string& name) {
    return !name.empty() && name.find("..") == std::string::npos && name.front() != '/';
}

// Converts Node trees into object descriptions for one scene, keeping the prefab cache for as long
// as it lives. The parsing methods return false on failure and leave the reason in error; the
// description being filled may then be half done and must be dropped.
class Parser {
public:
    Parser(std::string scenesDir) : m_dir(std::move(scenesDir)) {}

    /// Starts parsing, on worker threads, the prefab files that `text` appears to name ("prefab: NAME"), so
    /// that they are ready when the scene's own tree reaches them: the YAML scanner is most of a load. Each
    /// prefab file is parsed once per scene however many instances it has. A name that is not used after all
    /// (in a comment, say) costs a parse and nothing else; errors surface only where a prefab is used.
    void prefetch(const std::string& text) {
        static constexpr std::string_view kKey = "prefab:";
        // A plain text search, which does not know YAML. For "prefab: door" it skips the blank and
        // takes "door"; a quoted name gives an empty word and is skipped, and is then parsed in
        // place when it is reached.
        for (std::size_t at = text.find(kKey); at != std::string::npos; at = text.find(kKey, at + kKey.size())) {
            std::size_t b = at + kKey.size();
            while (b < text.size() && (text[b] == ' ' || text[b] == '\t')) ++b;
            std::size_t e = b;
            while (e < text.size() &&
                   (std::isalnum(static_cast<unsigned char>(text[e])) || text[e] == '_' || text[e] == '-'))
                ++e;
            const std::string name = text.substr(b, e - b);
            // One entry per name, so repeated instances start no second thread.
            if (name.empty() || m_prefabs.count(name)) continue;
            if (!g_startWorker) return;  // no threads in this build: every prefab parses in place when reached
            // The task and its future are made before the thread, so that a thread that cannot be started
            // leaves no half-made state behind (std::async without threads may wait for itself for ever).
            auto task = std::make_shared<std::packaged_task<ParsedPrefab()>>(
                [dir = m_dir, name] { return parsePrefabFile(dir, name); });
            std::shared_future<ParsedPrefab> result = task->get_future().share();
            try {
                m_workers.push_back(g_startWorker([task] { (*task)(); }));
            } catch (const std::system_error&) {
                return;  // no thread to spare: this one and the rest parse in place when they are reached
            }
            // Entered only once the thread has started. An entry whose task was dropped without
            // running would make get() in loadPrefab throw a broken promise instead of falling
            // back to parsing in place.
            m_prefabs.emplace(name, std::move(result));
        }
    }

    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;
    // Destroying a thread that is still joinable ends the program, so the workers are waited for
    // even when the scene failed early or their prefab was never used. The test allows for a
    // starter that hands back an empty thread.
    ~Parser() {
        for (std::thread& t : m_workers)
            if (t.joinable()) t.join();
    }

    // The first failure's full message, with its position; empty as long as nothing has failed.
    std::string error;

    // Layers are applied in a fixed order: the prefab fills the description, the object's own keys
    // change or extend it, and overrides come last. The parent path has no trailing slash and is
    // empty for top-level objects.
    bool parseObject(const Node& n, const std::string& file, const std::string& parentPath, ObjectDesc& out,
                     int prefabDepth) {
        if (!n.isMap()) return fail(file, n, parentPath, "an object must be a map (name, components, ...)");
        out.file = file;
        out.line = n.line;
        out.column = n.column;
        // This path serves messages until the final name is known. An instance may leave its name
        // to the prefab, in which case "?" stands for it.
        std::string path = parentPath + "/";
        if (const Node* name = n.get("name")) {
            if (!name->isScalar() || name->scalar.empty())
                return fail(file, *name, parentPath, "name must be a non-empty text");
            if (std::string why = nameProblem(name->scalar); !why.empty()) return fail(file, *name, parentPath, why);
            path += name->scalar;
        } else {
            path += "?";
        }
        if (const Node* prefab = n.get("prefab")) {
            if (!prefab->isScalar()) return fail(file, *prefab, path, "prefab must be a prefab name");
            if (!loadPrefab(prefab->scalar, *prefab, file, parentPath, out, prefabDepth)) return false;
            // Expanding the prefab set these to a place in the prefab's file. They are put back so
            // that messages about this object point to the instance.
            out.file = file;
            out.line = n.line;
            out.column = n.column;
        } else if (!n.get("name")) {
            return fail(file, n, parentPath, "an object needs a name (or a prefab)");
        }
        for (const auto& [key, v] : n.entries) {
            if (key == "name") {
                if (!v.scalar.empty() && v.scalar.find('/') != std::string::npos)
                    return fail(file, v, parentPath, "an object name may not hold \"/\"");
                out.name = v.scalar;
            } else if (key == "tag") {
                if (!v.isScalar() || v.scalar.empty()) return fail(file, v, path, "tag must be a non-empty text");
                out.tag = v.scalar;
            } else if (key == "active") {
                std::string e;
                if (!detail::readBool(out.active, v, e)) return fail(file, v, path, "active: " + e);
            } else if (key == "transform") {
                if (!parseTransform(v, file, path, out)) return false;
            } else if (key == "components") {
                if (!v.isSequence()) return fail(file, v, path, "components must be a list");
                for (const Node& c : v.items)
                    if (!parseComponent(c, file, path, out, true)) return false;
            } else if (key == "children") {
                if (!v.isSequence()) return fail(file, v, path, "children must be a list");
                for (const Node& c : v.items) {
                    // Children go after those that came with the prefab. The reference to the new
                    // last element stays valid during the recursion, which grows the child's own
                    // list and not this one.
                    out.children.emplace_back();
                    if (!parseObject(c, file, parentPath + "/" + out.name, out.children.back(), prefabDepth))
                        return false;
                }
            } else if (key == "prefab" || key == "overrides") {
                // handled around this loop
            } else {
                return fail(file, v, path,
                            "unknown key \"" + key +
                                "\" (an object has name, tag, active, transform, components, children, prefab, "
                                "overrides)");
            }
        }
        path = parentPath + "/" + out.name;
        // Overrides wait until the loop is over, so their place among the keys does not matter and
        // they can also reach children the instance itself added.
        if (const Node* ov = n.get("overrides")) {
            if (!n.get("prefab")) return fail(file, *ov, path, "overrides apply to prefab instances only");
            if (!ov->isMap()) return fail(file, *ov, path, "overrides must map relative paths to changes");
            for (const auto& [rel, change] : ov->entries)
                if (!applyOverride(rel, change, file, path, out)) return false;
        }
        // Checked at the end because prefab and instance may each bring a child of the same name.
        // The description keeps only a position, so a bare node is made to carry it into the
        // message.
        std::set<std::string> names;
        for (const ObjectDesc& c : out.children)
            if (!names.insert(c.name).second)
                return fail(c.file, Node{Node::Kind::Null, {}, false, {}, {}, c.line, c.column}, path,
                            "two children named \"" + c.name + "\" (sibling names must differ so paths are unique)");
        return true;
    }

    // Changes only the keys that are present, so an instance that gives a position keeps the
    // prefab's euler and scale.
    bool parseTransform(const Node& v, const std::string& file, const std::string& path, ObjectDesc& out) {
        if (!v.isMap()) return fail(file, v, path, "transform must be a map (position, euler, scale)");
        for (const auto& [k, val] : v.entries) {
            std::string e;
            // The pointer to x is used as an array of three, so this relies on x, y and z lying
            // next to each other in that order.
            float* dst = k == "position" ? &out.position.x
                         : k == "euler"  ? &out.euler.x
                         : k == "scale"  ? &out.scale.x
                                         : nullptr;
            if (!dst) return fail(file, val, path, "unknown transform key \"" + k + "\" (position, euler, scale)");
            if (!detail::readFloats(dst, 3, val, e)) {
                // At the number that is wrong, where there is one.
                const Node* where = &val;
                float ignored = 0;
                std::string why;
                // Finds the first list item that does not read as a number. If there is none, as
                // with a wrong number of items, the message points to the whole value.
                for (const Node& item : val.items)
                    if (where == &val && !detail::readFloat(ignored, item, why)) where = &item;
                return fail(file, *where, path, k + ": " + e);
            }
            // The pointer tells which key is being read, so position and euler skip the range
            // check.
            if (dst == &out.scale.x)
                for (int i = 0; i < 3; ++i)
                    if (const float a = std::abs(dst[i]); a < kMinScale || a > kMaxScale)
                        return fail(file, val.items[static_cast<std::size_t>(i)], path,
                                    "scale: " + val.items[static_cast<std::size_t>(i)].scalar +
                                        " is outside 0.001 to 1000 (or -1000 to -0.001, mirrored)");
        }
        return true;
    }

    // Checks the type and the field names, but keeps the values as nodes; whether a value suits
    // its field is found out in SceneFile::build, which can resolve object paths.
    bool parseComponent(const Node& c, const std::string& file, const std::string& path, ObjectDesc& out,
                        bool mergeSameType) {
        if (!c.isMap()) return fail(file, c, path, "a component must be a map with a type");
        const Node* type = c.get("type");
        if (!type || !type->isScalar()) return fail(file, c, path, "a component needs type: NAME");
        const TypeInfo* info = Registry::instance().find(type->scalar);
        if (!info) return fail(file, *type, path, "unknown component type \"" + type->scalar + "\"");
        Node fields;
        fields.kind = Node::Kind::Map;
        fields.line = c.line;
        fields.column = c.column;
        for (const auto& [k, v] : c.entries) {
            if (k == "type") continue;
            if (!info->field(k)) {
                std::string known;
                for (const auto& f : info->fields) known += (known.empty() ? "" : ", ") + f.name;
                return fail(file, v, path,
                            info->name + " has no field \"" + k + "\"" +
                                (known.empty() ? std::string(" (it has no fields)") : " (fields: " + known + ")"));
            }
            fields.entries.push_back({k, v});
        }
        // If a prefab gives a component a: 1 and b: 2 and the instance writes b: 3, the result is
        // one component with a: 1 and b: 3.
        if (mergeSameType) {
            for (ComponentDesc& existing : out.components) {
                // Components from the same file are never merged, so one file can give an object
                // two of the same type. A merge marks the component with the new file, so a second
                // entry of that type there does not change it again.
                if (existing.type != info || existing.file == file) continue;
                // An instance or override changes the prefab's component of that type.
                for (auto& [k, v] : fields.entries) {
                    bool replaced = false;
                    for (auto& [ek, ev] : existing.fields.entries)
                        if (ek == k) {
                            ev = v;
                            replaced = true;
                        }
                    if (!replaced) existing.fields.entries.push_back({k, v});
                }
                existing.file = file;
                return true;
            }
        }
        out.components.push_back({info, std::move(fields), file});
        return true;
    }

    // Walks down from the instance by child name: "./Lid/Hinge" skips the dot, then finds Lid and
    // its child Hinge. An empty path or "." means the instance itself. There is no step upwards;
    // ".." is looked up as an ordinary child name.
    bool applyOverride(const std::string& rel, const Node& change, const std::string& file,
                       const std::string& instancePath, ObjectDesc& root) {
        ObjectDesc* target = &root;
        std::stringstream ss(rel);
        std::string part;
        while (std::getline(ss, part, '/')) {
            if (part.empty() || part == ".") continue;
            ObjectDesc* next = nullptr;
            for (ObjectDesc& ch : target->children)
                if (ch.name == part) next = &ch;
            if (!next)
                return fail(file, change, instancePath, "override path \"" + rel + "\" names no object of the prefab");
            target = next;
        }
        if (!change.isMap()) return fail(file, change, instancePath, "an override must be a map");
        const std::string path = instancePath + "/" + rel;
        for (const auto& [k, v] : change.entries) {
            std::string e;
            if (k == "active") {
                if (!detail::readBool(target->active, v, e)) return fail(file, v, path, "active: " + e);
            } else if (k == "tag") {
                // Unlike an object's own tag key, an override may give an empty text, which clears
                // the prefab's tag.
                if (!v.isScalar()) return fail(file, v, path, "tag must be a text");
                target->tag = v.scalar;
            } else if (k == "transform") {
                if (!parseTransform(v, file, path, *target)) return false;
            } else if (k == "components") {
                if (!v.isSequence()) return fail(file, v, path, "components must be a list");
                for (const Node& c : v.items)
                    if (!parseComponent(c, file, path, *target, true)) return false;
            } else {
                return fail(file, v, path, "unknown override key \"" + k + "\" (active, tag, transform, components)");
            }
        }
        return true;
    }

    // Expands the named prefab into the caller's description. The node passed in is the one that
    // names the prefab, so messages about finding it point there.
    bool loadPrefab(const std::string& name, const Node& at_, const std::string& file, const std::string& parentPath,
                    ObjectDesc& out, int depth) {
        // Objects of the scene file start at depth 0 and each prefab adds 1, so 16 levels are
        // accepted and the 17th fails.
        if (depth >= kMaxPrefabDepth)
            return fail(file, at_, parentPath,
                        "prefab \"" + name + "\" nests too deeply (more than " + std::to_string(kMaxPrefabDepth) +
                            " prefabs inside each other)");
        if (!plainPrefabName(name))
            return fail(file, at_, parentPath, "prefab name \"" + name + "\" is not a plain name");
        // A prefab inside itself, directly or through others: named once, with the files of the loop in order.
        if (auto first = std::find(m_chain.begin(), m_chain.end(), name); first != m_chain.end()) {
            std::string loop;
            // If a holds b and b holds a, the text reads "prefabs/a.yaml -> prefabs/b.yaml -> "
            // and the message closes it with prefabs/a.yaml.
            for (auto p = first; p != m_chain.end(); ++p) loop += "prefabs/" + *p + ".yaml -> ";
            return fail(file, at_, parentPath,
                        "prefab \"" + name + "\" holds itself (" + loop + "prefabs/" + name + ".yaml)");
        }
        auto it = m_prefabs.find(name);
        if (it == m_prefabs.end()) {
            // A prefab that was not prefetched is parsed here and wrapped in a future that is
            // already complete, so both cases read alike below. Failures are cached too, so a
            // missing file is not looked for again.
            std::promise<ParsedPrefab> now;
            now.set_value(parsePrefabFile(m_dir, name));
            it = m_prefabs.emplace(name, now.get_future().share()).first;
        }
        // Waits if a worker is still parsing. The reference stays valid while nested prefabs add
        // to the cache, because inserting into a map does not move its entries.
        const ParsedPrefab& prefab = it->second.get();
        if (!prefab.found)
            return fail(file, at_, parentPath, "prefab \"" + name + "\" not found (" + prefab.file + ")");
        if (prefab.tooDeep) return fail(file, at_, parentPath, prefab.file + ": values nested too deeply");
        if (!prefab.error.empty()) {
            // The parser's message already names the prefab's file and position, so it is passed
            // on without a second prefix.
            if (error.empty()) error = prefab.error;
            return false;
        }
        m_chain.push_back(name);
        // The parent path is handed on unchanged because the prefab's root object takes the
        // instance's place and adds no level of its own.
        const bool ok = parseObject(prefab.root, prefab.file, parentPath, out, depth + 1);
        m_chain.pop_back();
        return ok;
    }

private:
    // Keeps the first message, which is closest to the cause, and returns false so that callers
    // can report and leave in one statement.
    bool fail(const std::string& file, const Node& n, const std::string& path, const std::string& why) {
        if (error.empty()) error = at(file, n, path, why);
        return false;
    }
    std::string m_dir;
    std::map<std::string, std::shared_future<ParsedPrefab>> m_prefabs;  ///< by prefab name
    std::vector<std::thread> m_workers;  ///< prefetch threads, joined before the parser goes
    std::vector<std::string> m_chain;    ///< the prefabs being expanded, outermost first
};

/// Reads fields while a scene is built; resolves paths against the scene being built.
class BuildReader final : public FieldReader {
public:
    BuildReader(Scene& scene, Assets& assets) : m_scene(scene), m_assets(assets) {}
    // Must be set before a field is read, since self() and relative paths use it without a test.
    Object* current = nullptr;

    Object& self() override { return *current; }

    // A path starting with "/" is looked up from the scene root; "." and ".." forms start at the
    // current object. From /Room/Door, "../Lamp" goes up to /Room and down to /Room/Lamp. A bare
    // "Lamp" is refused. On failure it returns null and sets the error.
    Object* resolveObject(const Node& n, std::string& error) override {
        if (!n.isScalar() || n.scalar.empty()) {
            error = "expected an object path";
            return nullptr;
        }
        const std::string& p = n.scalar;
        Object* found = nullptr;
        if (p.front() == '/') {
            found = m_scene.findByPath(p);
        } else if (p == "." || p.rfind("./", 0) == 0 || p.rfind("../", 0) == 0 || p == "..") {
            Object* cur = current;
            std::stringstream ss(p);
            std::string part;
            // The walk stops at the first step that leads nowhere, so a null object is not asked
            // for its parent or child.
            while (cur && std::getline(ss, part, '/')) {
                if (part.empty() || part == ".") continue;
                cur = part == ".." ? cur->parent() : cur->findChild(part);
            }
            // An object without a parent does not count as found, so a relative path cannot end at
            // the top of the tree.
            found = cur && cur->parent() ? cur : nullptr;
        } else {
            error = "object path \"" + p + "\" must start with \"/\" (from the scene root) or \"./\" or \"../\"";
            return nullptr;
        }
        if (!found) error = "no object at \"" + p + "\" (relative to \"" + current->path() + "\")";
        return found;
    }

    Asset* findAsset(std::string_view name) override { return m_assets.find(name); }
    const TypeInfo* findType(std::string_view name) override { return Registry::instance().find(name); }

private:
    Scene& m_scene;
    Assets& m_assets;
};

// A created component whose fields have yet to be read. It owns nothing: the object holds the
// component, and the description belongs to the SceneFile being built.
struct Pending {
    Component* component;
    const ComponentDesc* desc;
    Object* object;
};

}  // namespace

/// Builds objects; a friend of Object and Component so that flags are set without running hooks.
class SceneBuilder {
public:
    // Creates a whole subtree, parents before children, and lists its components in that order for
    // the field pass. The pointers it stores into the description require that the description
    // does not change until that pass is over.
    static void create(Object& parent, const ObjectDesc& d, std::vector<Pending>& pending) {
        Object& o = parent.addChild(d.name);
        o.m_tag = d.tag;
        o.m_activeSelf = d.active;
        // The parent's combined flag is already final here because parents are set up first, so
        // one look at the parent covers all ancestors.
        o.m_activeInHierarchy = d.active && parent.activeInHierarchy();
        o.m_transform.localPosition = d.position;
        o.m_transform.localRotation = Quat::euler(d.euler);
        o.m_transform.localScale = d.scale;
        for (const ComponentDesc& c : d.components) {
            std::unique_ptr<Component> comp = c.type->create();
            comp->m_type = c.type;
            // The plain pointer is taken before ownership moves into the object, as the list of
            // pending components still needs it.
            Component* raw = comp.get();
            comp->m_object = &o;
            o.m_components.push_back(std::move(comp));
            pending.push_back({raw, &c, &o});
        }
        for (const ObjectDesc& ch : d.children) create(o, ch, pending);
    }
};

bool readTextFile(const std::string& path, std::string& out) {
    std::error_code ec;
    // On some platforms a directory can be opened as a stream, so it is refused beforehand. The
    // error code overload keeps a missing path from throwing; opening it then fails below.
    if (std::filesystem::is_directory(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    // Tests the input stream and not the string stream: copying an empty file sets the latter's
    // fail bit, yet an empty file is a successful read.
    return !in.bad();
}

// Returns a node in every case, so callers must look at error to tell failure from an empty
// document; it is cleared first, which discards an earlier message.
Node parseYaml(const std::string& text, const std::string& fileLabel, std::string& error) {
    error.clear();
    Node out;
    if (nestingTooDeep(text)) {
        error = fileLabel + ":1:1: values nested too deeply";
        return out;
    }
    // No parsing exception leaves this block as such; each becomes a message. YAML::Exception
    // derives from std::exception, so its clause has to come first for the position to be kept.
    try {
        std::istringstream in(text);
        YAML::Parser parser(in);
        NodeBuilder builder(fileLabel, out);
        parser.HandleNextDocument(builder);  // the first document, as a plain load takes it
    } catch (const NodeBuilder::Failure& f) {
        error = f.message;
    } catch (const YAML::Exception& e) {
        error =
            fileLabel + ":" + std::to_string(e.mark.line + 1) + ":" + std::to_string(e.mark.column + 1) + ": " + e.msg;
    } catch (const std::exception& e) {
        error = fileLabel + ": " + e.what();
    }
    // An empty file (or one of comments only) has no value to give a place: its first line stands for it.
    if (out.line == 0) {
        out.line = 1;
        out.column = 1;
    }
    return out;
}

std::unique_ptr<SceneFile> SceneFile::load(const std::string& scenesDir, const std::string& name, std::string& error) {
    const std::string file = (std::filesystem::path(scenesDir) / (name + ".yaml")).string();
    std::string text;
    if (!readTextFile(file, text)) {
        error = file + ": cannot read the scene file";
        return nullptr;
    }
    auto sf = parse(text, file, scenesDir, error);
    // The name inside the file must equal the name it was loaded by, so a copied file whose scene
    // key was not changed is refused.
    if (sf && sf->m_name != name) {
        error = file + ":1:1: the file says scene \"" + sf->m_name + "\" but is named \"" + name + "\"";
        return nullptr;
    }
    return sf;
}

std::unique_ptr<SceneFile> SceneFile::parse(const std::string& text, const std::string& fileLabel,
                                            const std::string& scenesDir, std::string& error) {
    Parser p(scenesDir);
    // Started before the scene's own text is parsed, so that the workers run during that time.
    // Each return below also waits for them, through the parser's destructor.
    p.prefetch(text);
    Node root = parseYaml(text, fileLabel, error);
    if (!error.empty()) return nullptr;
    if (!root.isMap()) {
        error = at(fileLabel, root, "", "a scene file is a map with scene: NAME and objects: [...]");
        return nullptr;
    }
    auto sf = std::make_unique<SceneFile>();
    for (const auto& [k, v] : root.entries) {
        if (k == "scene") {
            if (!v.isScalar() || v.scalar.empty()) {
                error = at(fileLabel, v, "", "scene must be the scene's name");
                return nullptr;
            }
            sf->m_name = v.scalar;
        } else if (k == "objects") {
            if (!v.isSequence()) {
                error = at(fileLabel, v, "", "objects must be a list");
                return nullptr;
            }
            // Top-level names get their own check, since parseObject compares only the children of
            // one object. It uses the final names, including those supplied by a prefab.
            std::set<std::string> names;
            for (const Node& o : v.items) {
                sf->m_objects.emplace_back();
                if (!p.parseObject(o, fileLabel, "", sf->m_objects.back(), 0)) {
                    error = p.error;
                    return nullptr;
                }
                if (!names.insert(sf->m_objects.back().name).second) {
                    error = at(fileLabel, o, "", "two top-level objects named \"" + sf->m_objects.back().name + "\"");
                    return nullptr;
                }
            }
        } else {
            error = at(fileLabel, v, "", "unknown key \"" + k + "\" (a scene file has scene and objects)");
            return nullptr;
        }
    }
    // Tested after the loop because the keys may come in either order. The objects key may be
    // missing, which gives a scene without objects.
    if (sf->m_name.empty()) {
        error = at(fileLabel, root, "", "the scene file needs scene: NAME");
        return nullptr;
    }
    return sf;
}

// Returns an empty string on success and the first field error otherwise. On failure the objects
// already created stay in the scene, so the caller has to deal with them.
std::string SceneFile::build(Scene& scene, Assets& assets, bool finish) const {
    std::vector<Pending> pending;
    for (const ObjectDesc& d : m_objects) SceneBuilder::create(scene.root(), d, pending);
    scene.markStructureChanged();
    BuildReader reader(scene, assets);
    for (const Pending& p : pending) {
        reader.current = p.object;
        for (const auto& [name, value] : p.desc->fields.entries) {
            // The lookup is used without a null test because parseComponent has already refused
            // names the type does not have.
            const FieldInfo* f = p.desc->type->field(name);
            std::string err;
            if (!f->read(*p.component, value, reader, err))
                return at(p.desc->file, value, p.object->path(), p.desc->type->name + "." + name + ": " + err);
        }
    }
    // Runs after the last field of the last component has been read, so onLoaded can rely on the
    // others having their values. Behaviours are passed over here, and without finish no hook is
    // called.
    if (finish)
        for (const Pending& p : pending)
            if (!p.desc->type->isBehaviour) p.component->onLoaded();
    return {};
}

// Returns the previous starter so that a caller can put it back. Null turns prefetching off, and
// prefabs are then parsed when reached. A starter must see that the work it is given runs, since
// loadPrefab waits for the result.
PrefetchWorkerStarter setPrefetchWorkerStarter(PrefetchWorkerStarter starter) {
    return std::exchange(g_startWorker, starter);
}

}  // namespace platform
