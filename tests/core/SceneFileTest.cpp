// Scene files: prefabs with overrides, references by path, and bad files refused with file, line, column and
// object path before any behaviour runs.
#include <gtest/gtest.h>

#include <system_error>
#include <thread>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneFile.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/ui/Widgets.hpp"
#include "progress/Hack.hpp"
#include "progress/loadscreensteer.hpp"
#include "tests/support/SceneTest.hpp"

namespace {

// Sets up small scene and prefab files, starts the engine on them, and checks either the objects
// that result or the error text that tryStart gives back. Counter is the probe: its fields take
// values from the files, and its onCreate raises g_created, which SetUp puts back to zero before
// each test. The parameterised suites build on the same fixture, one matching parts of a message,
// one the whole message, and one swapping the source of the prefetch threads. Files have to be in
// place before the start that reads them.
int g_created = 0;

/// Counts creation calls, so that a refused file can be shown to have run none.
class Counter final : public platform::Behaviour {
public:
    int n = 0;
    float f = 0;
    // Written in a scene as the path of an object, but filled with the Camera component found
    // there; an object without one is refused.
    platform::Camera* cam = nullptr;
    void onCreate() override { ++g_created; }
    // The order of these calls shows in messages: the UnknownField case expects the list "n, f,
    // cam".
    static void describe(platform::Describer<Counter>& d) {
        d.field("n", &Counter::n).field("f", &Counter::f).field("cam", &Counter::cam);
    }
};

class SceneFileTest : public testkit::SceneTest {
protected:
    // The base fixture is set up first. The count is a global that outlives a test, so without the
    // reset a creation in an earlier test of the same process would make a refused file look as if
    // it had run behaviours.
    void SetUp() override {
        SceneTest::SetUp();
        platform::Registry::instance().add<Counter>("Counter");
        g_created = 0;
    }
};

TEST_F(SceneFileTest, PrefabInstancesTakeOverridesAndResolveRelativeReferences) {
    prefab("car", R"(name: Car
tag: Player
children:
  - name: Body
    components:
      - type: Renderer
        material: grey
  - name: Cam
    components: [ { type: Camera, depth: 1 } ]
  - name: Brain
    components:
      - type: Counter
        n: 1
        cam: ../Cam
)");
    // Overrides are keyed by the child's name, and a component entry is matched by its type. Vaz
    // therefore changes n from 1 to 5 and says nothing of cam, which must keep the prefab's
    // reference. Niva overrides nothing but the name and shows the prefab's own values.
    scene("a", R"(scene: a
objects:
  - prefab: car
    name: Vaz
    transform: { position: [1, 2, 3] }
    overrides:
      Body:
        active: false
      Brain:
        components: [ { type: Counter, n: 5 } ]
  - prefab: car
    name: Niva
)");
    start({"a"});
    platform::Object& vaz = object("/Vaz");
    EXPECT_EQ(vaz.tag(), "Player");
    EXPECT_EQ(vaz.transform().localPosition, (platform::Vec3{1, 2, 3}));
    EXPECT_FALSE(object("/Vaz/Body").activeSelf());
    EXPECT_TRUE(object("/Niva/Body").activeSelf());
    auto* brain = object("/Vaz/Brain").getComponent<Counter>();
    EXPECT_EQ(brain->n, 5);
    // The path ../Cam starts at the object holding the Counter: from /Vaz/Brain up to /Vaz, then
    // down to /Vaz/Cam. The instance thus gets its own camera, not the one of Niva.
    EXPECT_EQ(brain->cam, object("/Vaz/Cam").getComponent<platform::Camera>());
    // Still 1, so the override for Vaz has not leaked into the prefab data that both instances
    // come from.
    EXPECT_EQ(object("/Niva/Brain").getComponent<Counter>()->n, 1);
    EXPECT_EQ(object("/Niva/Body").getComponent<platform::Renderer>()->sharedMaterial()->name(), "grey");
}

TEST_F(SceneFileTest, MaterialsAreSharedAndARenderersOwnCopyIsSeparate) {
    scene("a", R"(scene: a
objects:
  - name: A
    components: [ { type: Renderer, material: grey } ]
  - name: B
    components: [ { type: Renderer, material: grey } ]
)");
    scene("b", "scene: b\nobjects: []\n");
    start({"a", "b"});
    auto* ra = object("/A").getComponent<platform::Renderer>();
    auto* rb = object("/B").getComponent<platform::Renderer>();
    // Writes to the asset itself, so B, which names the same material, turns green as well.
    ra->sharedMaterial()->color = platform::Color::green();
    EXPECT_EQ(rb->shownMaterial()->color, platform::Color::green());
    ra->material().color = platform::Color::red();  // a copy of its own from now on
    EXPECT_EQ(rb->shownMaterial()->color, platform::Color::green());
    // The private copy keeps the asset's name, so a name alone does not tell a copy from the
    // shared material.
    EXPECT_EQ(ra->shownMaterial()->name(), "grey");
    // The asset outlives the scene and keeps its colour across loads.
    platform::Material* grey = engine().assets().find<platform::Material>("grey");
    // Index 1 is scene b in the list given to start. The load is only requested here and needs a
    // frame to happen in. The renderers ra and rb belong to scene a and must not be used after
    // this point, which is why the check goes through the asset.
    engine().requestLoad(1);
    frames(1);
    EXPECT_EQ(grey->color, platform::Color::green());
}

TEST_F(SceneFileTest, BindingsResolveToTheBehaviourAndItsOperation) {
    // Button and Hack sit on one object, and AdminButton names that object too, so the operation
    // switches off the very button that called it.
    scene("a", R"(scene: a
objects:
  - name: Admin
    components:
      - type: Button
        onClick: [ { target: /Admin, call: Hack.onClickHack } ]
      - type: Hack
        AdminButton: /Admin
)");
    start({"a"});
    auto* b = object("/Admin").getComponent<platform::Button>();
    ASSERT_EQ(b->onClick.size(), 1u);
    // The binding holds the component itself, found from the target path and the part of the call
    // before the dot.
    EXPECT_EQ(b->onClick[0].component, object("/Admin").getComponent<game::Hack>());
    // The first click runs the operation and reports true; it leaves /Admin inactive, so the
    // second one below reports false.
    EXPECT_TRUE(b->click());
    EXPECT_FALSE(object("/Admin").activeSelf());
    EXPECT_FALSE(b->click()) << "an inactive button ignores the player";
}

struct BadCase {
    const char* name;
    const char* yaml;
    const char* where;   ///< file:line:column the message must hold
    const char* reason;  ///< part of the message
};

// GoogleTest finds this overload through the argument's type and prints the case's name for a
// failing parameter instead of its raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one that SceneFileTest already has.
class BadSceneFile : public SceneFileTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadSceneFile, IsRefusedWithPlaceAndReasonBeforeAnyBehaviourRuns) {
    const BadCase& c = GetParam();
    // A good first scene: the bad second one must stop the start before the first one's behaviours run.
    scene("good", "scene: good\nobjects:\n  - name: G\n    components: [ { type: Counter } ]\n");
    scene("bad", c.yaml);
    // Gives the error back as text instead of failing the test; an empty string means that the
    // start went through.
    const std::string err = tryStart({"good", "bad"});
    EXPECT_NE(err.find(std::string("bad.yaml:") + c.where), std::string::npos) << err;
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    // The Counter in the good scene was not created either, so the whole list of scenes is checked
    // before the first onCreate.
    EXPECT_EQ(g_created, 0);
}

// Columns count from 1 and mostly point at the value: in UnknownField the line "m: 1" is indented
// by eight spaces, so the key is at column 9 and its value at 12. DuplicateKey points at the
// second key itself, at column 5. The function at the end turns the case's name into the test's
// name, so names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSceneFile,
    ::testing::Values(
        BadCase{"UnknownType", "scene: bad\nobjects:\n  - name: A\n    components: [ { type: Nope } ]\n",
                "4:", "unknown component type \"Nope\""},
        BadCase{"UnknownField",
                "scene: bad\nobjects:\n  - name: A\n    components:\n      - type: Counter\n        m: 1\n", "6:12",
                "/A: Counter has no field \"m\" (fields: n, f, cam)"},
        BadCase{"BadNumber",
                "scene: bad\nobjects:\n  - name: A\n    components:\n      - type: Counter\n        n: x1\n", "6:12",
                "/A: Counter.n: expected an integer"},
        BadCase{"NumberOutOfRange",
                "scene: bad\nobjects:\n  - name: A\n    components: [ { type: Counter, n: 99999999999 } ]\n",
                "4:", "outside the 32-bit range"},
        BadCase{"NotFiniteFloat", "scene: bad\nobjects:\n  - name: A\n    components: [ { type: Counter, f: .nan } ]\n",
                "4:", "expected a finite number"},
        BadCase{"MissingReference",
                "scene: bad\nobjects:\n  - name: A\n    children:\n      - name: B\n        components: [ { type: "
                "Counter, cam: /Nowhere } ]\n",
                "6:", "/A/B: Counter.cam: no object at \"/Nowhere\""},
        BadCase{"ReferenceWithoutTheComponent",
                "scene: bad\nobjects:\n  - name: A\n    components: [ { type: Counter, cam: . } ]\n",
                "4:", "has no component of the needed kind"},
        BadCase{"DuplicateKey", "scene: bad\nobjects:\n  - name: A\n    name: B\n", "4:5", "duplicate key \"name\""},
        BadCase{"SyntaxError", "scene: bad\nobjects:\n  - name: [A\n", "4:", ""},
        BadCase{"BindingToUnknownOperation",
                "scene: bad\nobjects:\n  - name: A\n    components:\n      - type: Button\n        onClick: [ { "
                "target: /A, call: Hack.nope } ]\n",
                "6:", "Hack has no operation \"nope\""},
        BadCase{"BindingTargetWithoutTheBehaviour",
                "scene: bad\nobjects:\n  - name: A\n    components:\n      - type: Button\n        onClick: [ { "
                "target: /A, call: Hack.onClickHack } ]\n",
                "6:", "object /A has no Hack"},
        BadCase{"ArgumentForAnOperationWithoutOne",
                "scene: bad\nobjects:\n  - name: A\n    components:\n      - type: Button\n        onClick: [ { "
                "target: /A, call: Hack.onClickHack, arg: 3 } ]\n      - type: Hack\n",
                "6:", "takes no argument"},
        BadCase{"TwoSiblingsOfOneName",
                "scene: bad\nobjects:\n  - name: A\n    children:\n      - name: B\n      - name: B\n",
                "6:", "two children named \"B\""},
        BadCase{"MissingPrefab", "scene: bad\nobjects:\n  - prefab: ghost\n", "3:", "prefab \"ghost\" not found"},
        BadCase{"WrongSceneName", "scene: other\nobjects: []\n", "1:1", "says scene \"other\""},
        BadCase{"NotAMap", "- just\n- a list\n", "1:1", "a scene file is a map"},
        BadCase{"DeepNesting",
                "scene: bad\nobjects: [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
                "[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]\n",
                "1:1", "nested too deeply"},
        BadCase{"AssetOfAnotherName",
                "scene: bad\nobjects:\n  - name: A\n    components: [ { type: Renderer, material: chrome } ]\n",
                "4:", "no asset named \"chrome\""}),
    [](const ::testing::TestParamInfo<BadCase>& i) { return std::string(i.param.name); });

/// A scene file that parses but says what no scene should: the whole message after the file's name.
struct StrictCase {
    const char* name;
    // An owning string, since withComponent builds some of these texts at run time; a pointer into
    // its result would dangle.
    std::string yaml;
    const char* message;  ///< "LINE:COLUMN: /path: reason", exactly
};

void PrintTo(const StrictCase& c, std::ostream* os) { *os << c.name; }

class StrictSceneFile : public SceneFileTest, public ::testing::WithParamInterface<StrictCase> {};

TEST_P(StrictSceneFile, IsRefusedAtTheValueWithTheRangeOrTheReason) {
    const StrictCase& c = GetParam();
    scene("bad", c.yaml);
    const std::string err = tryStart({"bad"});
    // The ten characters of "/bad.yaml:" are skipped below, which cuts off whatever directory
    // stands before the file name. The rest is compared whole, so extra text at the end fails the
    // case too.
    const std::string::size_type at = err.find("/bad.yaml:");
    // Has to stop the test here: npos + 10 wraps round to 9, and the comparison would then run on
    // an unrelated part of the message or throw.
    ASSERT_NE(at, std::string::npos) << err;
    EXPECT_EQ(err.substr(at + 10), c.message);
}

/// `- name: A` with one component of the given fields, as line 3 and 4.
std::string withComponent(const std::string& component) {
    return "scene: bad\nobjects:\n  - name: A\n    components: [ " + component + " ]\n";
}

// The doubled backslashes leave the escapes to the YAML parser, so the control characters arise
// while reading, not in the C++ literal. The broken UTF-8 literal is split before B because B is a
// hex digit and would be taken into the escape. Byte positions count from 1: in "A\0B" the NUL is
// byte 2. For scale, 3e38 fails the general limit for numbers, while 0 passes that and fails the
// narrower range of scale, which allows negative values for mirroring.
INSTANTIATE_TEST_SUITE_P(
    Cases, StrictSceneFile,
    ::testing::Values(
        StrictCase{"NulInAName", "scene: bad\nobjects:\n  - name: \"A\\0B\"\n",
                   "3:11: name holds the control character U+0000 (at byte 2)"},
        StrictCase{"EscapeInAChildsName",
                   "scene: bad\nobjects:\n  - name: A\n    children:\n      - name: \"\\e[31m\"\n",
                   "5:15: /A: name holds the control character U+001B (at byte 1)"},
        StrictCase{"BrokenUtf8InAName",
                   "scene: bad\nobjects:\n  - name: A\xFF\xFE"
                   "B\n",
                   "3:11: name is not valid UTF-8 (byte 0xFF at byte 2)"},
        StrictCase{"C1ControlInAName", "scene: bad\nobjects:\n  - name: \"N\\x85\"\n",
                   "3:11: name holds the control character U+0085 (at byte 2)"},
        StrictCase{"NegativeSegments", withComponent("{ type: Mesh, segments: -5 }"),
                   "4:43: /A: Mesh.segments: -5 is outside 3 to 256"},
        StrictCase{"HugeSegments", withComponent("{ type: Mesh, spokes: 4, segments: 2000000000 }"),
                   "4:54: /A: Mesh.segments: 2000000000 is outside 3 to 256"},
        StrictCase{"HugeScale", "scene: bad\nobjects:\n  - name: A\n    transform: { scale: [1, 3e38, 1] }\n",
                   "4:29: /A: scale: the number 3e38 is outside -1000000 to 1000000"},
        StrictCase{"ZeroScale", "scene: bad\nobjects:\n  - name: A\n    transform: { scale: [1, 1, 0] }\n",
                   "4:32: /A: scale: 0 is outside 0.001 to 1000 (or -1000 to -0.001, mirrored)"},
        StrictCase{"HugePosition", "scene: bad\nobjects:\n  - name: A\n    transform: { position: [0, 0, 1e7] }\n",
                   "4:35: /A: position: the number 1e7 is outside -1000000 to 1000000"},
        StrictCase{"NoPixels", withComponent("{ type: RenderTexture, width: 0 }"),
                   "4:49: /A: RenderTexture.width: 0 is outside 1 to 8192"},
        StrictCase{"HugeFont", withComponent("{ type: Label, fontSize: 100000 }"),
                   "4:44: /A: Label.fontSize: 100000 is outside 1 to 400"},
        StrictCase{"FlatCamera", withComponent("{ type: Camera, fieldOfView: 180 }"),
                   "4:48: /A: Camera.fieldOfView: 180 is outside 1 to 179"},
        StrictCase{"Empty", "", "1:1: a scene file is a map with scene: NAME and objects: [...]"},
        StrictCase{"OnlyAComment", "# nothing yet\n",
                   "1:1: a scene file is a map with scene: NAME and objects: [...]"}),
    [](const ::testing::TestParamInfo<StrictCase>& i) { return std::string(i.param.name); });

TEST_F(SceneFileTest, ABrokenPrefabIsReportedAtItsOwnLineHoweverOftenItIsUsed) {
    // Prefab files are parsed ahead, once per scene: the error still names the prefab's file and line, and a
    // name that only a comment mentions is no error.
    prefab("wheel", "name: Wheel\ncomponents: [ { type: Renderer, material: grey }\n");
    // The wheel prefab above never closes its component list and is used twice here. No prefab
    // called ghost is set up, so taking the commented line for a use would bring that name into
    // the error.
    scene("a", "scene: a\n# prefab: ghost\nobjects:\n  - prefab: wheel\n    name: A\n  - prefab: wheel\n    name: B\n");
    const std::string err = tryStart({"a"});
    EXPECT_NE(err.find("wheel.yaml:"), std::string::npos) << err;
    EXPECT_EQ(err.find("ghost"), std::string::npos) << err;
}

// How the prefab prefetch gets its workers: real threads, none at all (a build without threads), a system that
// refuses every thread, and one that gives a single thread and then refuses.
struct WorkerCase {
    const char* name;
    // A null starter is the case without threads; a starter that cannot deliver throws
    // std::system_error, as the std::thread constructor does.
    platform::PrefetchWorkerStarter starter;
};

// Calls of giveOneThenRefuse since SetUp, refused ones included. It is a global because the
// starters are plain functions and have nowhere else to keep state.
int g_threadsGiven = 0;
std::thread giveThread(std::function<void()> work) { return std::thread(std::move(work)); }
std::thread refuseAll(std::function<void()>) {
    // The same error code that std::thread reports when the system cannot start another thread, so
    // the loader meets what a real shortage would give it.
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
}
std::thread giveOneThenRefuse(std::function<void()> work) {
    // The increment comes after the comparison: the first call sees 0 and gets a thread, the
    // second sees 1 and is refused, as are later ones.
    if (g_threadsGiven++ > 0) return refuseAll(std::move(work));
    return std::thread(std::move(work));
}

void PrintTo(const WorkerCase& c, std::ostream* os) { *os << c.name; }

class PrefetchWorkers : public SceneFileTest, public ::testing::WithParamInterface<WorkerCase> {
protected:
    void SetUp() override {
        SceneFileTest::SetUp();
        g_threadsGiven = 0;
        // Setting a starter returns the one it replaces. It is kept for TearDown and has to be in
        // place before the test body starts a scene.
        m_before = platform::setPrefetchWorkerStarter(GetParam().starter);
    }
    // Puts the earlier starter back, so that tests running later in the process do not inherit a
    // refusing one.
    void TearDown() override {
        platform::setPrefetchWorkerStarter(m_before);
        SceneFileTest::TearDown();
    }

private:
    platform::PrefetchWorkerStarter m_before = nullptr;
};

TEST_P(PrefetchWorkers, EveryPrefabIsReadWhetherOrNotAThreadCanBeHad) {
    // Without a thread the prefabs are parsed in place when reached; the scene comes out the same, and a broken
    // prefab is still reported at its own line.
    prefab("wheel", "name: Wheel\ncomponents: [ { type: Counter, n: 1 } ]\n");
    // Each prefab has a different n, so a result handed to the wrong prefab would show in the
    // checks below.
    prefab("seat", "name: Seat\ncomponents: [ { type: Counter, n: 2 } ]\n");
    prefab("door", "name: Door\ncomponents: [ { type: Counter, n: 3 } ]\n");
    prefab("broken", "name: Broken\ncomponents: [ { type: Counter, n: 4 }\n");
    // An instance without a name takes the one inside its prefab, hence /Wheel, /Seat and /Door.
    // The second wheel is renamed to give it a path of its own.
    scene("a",
          "scene: a\nobjects:\n  - prefab: wheel\n  - prefab: seat\n  - prefab: door\n"
          "  - prefab: wheel\n    name: Spare\n");
    // The broken prefab is kept to a scene of its own, because it would stop scene a from
    // starting; wheel comes before it as one that parses.
    scene("b", "scene: b\nobjects:\n  - prefab: wheel\n  - prefab: broken\n");
    start({"a"});
    EXPECT_EQ(object("/Wheel").getComponent<Counter>()->n, 1);
    EXPECT_EQ(object("/Seat").getComponent<Counter>()->n, 2);
    EXPECT_EQ(object("/Door").getComponent<Counter>()->n, 3);
    EXPECT_EQ(object("/Spare").getComponent<Counter>()->n, 1);
    const std::string err = tryStart({"b"});
    EXPECT_NE(err.find("broken.yaml:"), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(Starters, PrefetchWorkers,
                         ::testing::Values(WorkerCase{"Threads", giveThread}, WorkerCase{"NoThreads", nullptr},
                                           WorkerCase{"Refused", refuseAll},
                                           WorkerCase{"OneThenRefused", giveOneThenRefuse}),
                         [](const ::testing::TestParamInfo<WorkerCase>& i) { return std::string(i.param.name); });

TEST_F(SceneFileTest, ARecursivePrefabIsRefusedNamingItsLoopOnce) {
    // A prefab inside itself, and one inside itself through another: the error points where the loop closes and
    // names its files once, in order.
    prefab("loop", "name: Loop\nchildren:\n  - prefab: loop\n");
    prefab("outer", "name: Outer\nchildren:\n  - prefab: inner\n");
    prefab("inner", "name: Inner\nchildren:\n  - prefab: outer\n");
    // Position 3:13 is the prefab's name in "  - prefab: loop", in the file that closes the loop.
    // For outer that file is inner.yaml, as it names outer again, and the object path /Outer/Inner
    // is made of the names read on the way down.
    const struct {
        const char* top;
        const char* expected;
    } cases[] = {
        {"loop",
         "prefabs/loop.yaml:3:13: /Loop: prefab \"loop\" holds itself (prefabs/loop.yaml -> "
         "prefabs/loop.yaml)"},
        {"outer",
         "prefabs/inner.yaml:3:13: /Outer/Inner: prefab \"outer\" holds itself (prefabs/outer.yaml -> "
         "prefabs/inner.yaml -> prefabs/outer.yaml)"},
    };
    for (const auto& c : cases) {
        // Each round replaces scene a, so just the prefab at the top differs between the cases.
        scene("a", std::string("scene: a\nobjects:\n  - prefab: ") + c.top + "\n");
        const std::string err = tryStart({"a"});
        EXPECT_NE(err.find(c.expected), std::string::npos) << err;
    }
}

TEST_F(SceneFileTest, APrefabChainDeeperThanTheLimitIsRefused) {
    // Seventeen different prefabs, each holding the next: no loop, but deeper than any scene needs.
    for (int i = 0; i < 17; ++i)
        prefab("p" + std::to_string(i),
               "name: P" + std::to_string(i) + "\nchildren:\n  - prefab: p" + std::to_string(i + 1) + "\n");
    // The end of the chain exists, so a missing prefab cannot be the reason for the refusal.
    prefab("p17", "name: Leaf\n");
    scene("a", "scene: a\nobjects:\n  - prefab: p0\n");
    const std::string err = tryStart({"a"});
    // p0 to p15 are the sixteen levels allowed; p16 is the seventeenth and the first to be
    // refused.
    EXPECT_NE(err.find("prefab \"p16\" nests too deeply (more than 16 prefabs inside each other)"), std::string::npos)
        << err;
}

TEST_F(SceneFileTest, EveryRegisteredFieldOfTheGameReadsFromASceneFileAndMissingReferencesDoNotCrash) {
    // One object per registered type with a value for each field it declares that takes a plain value: the
    // field names are exactly what the registry says, and each one reads.
    std::string yaml = "scene: a\nobjects:\n";
    int i = 0;
    // The registry is shared by the whole process, so the list also holds test types registered so
    // far, at least the Counter from SetUp.
    for (const auto& t : platform::Registry::instance().types()) {
        std::string fields;
        for (const auto& f : t->fields) {
            const std::string& k = f.typeName;
            std::string v;
            // The value has to lie inside the range of every int field: 3 is the lowest that
            // Mesh.segments takes, with its range of 3 to 256. Kinds not named in this chain are
            // skipped, and their fields stay unset for the frames at the end. A new field whose
            // range excludes these values makes the start below fail.
            if (k == "int") v = "3";
            else if (k == "float") v = "1.5";  // inside every declared range
            else if (k == "bool") v = "true";
            else if (k == "text") v = "\"x\"";
            else if (k == "object path") v = "/Target";
            else continue;
            // Begins with a comma because the text is appended straight after the type's name in
            // the component's map.
            fields += ", " + f.name + ": " + v;
        }
        // The running number keeps sibling names distinct (O0, O1 and so on), since two children
        // of one name are refused.
        yaml += "  - name: O" + std::to_string(i++) + "\n    components: [ { type: " + t->name + fields + " } ]\n";
    }
    // Comes after the objects that refer to it, so a path may point to an object further down the
    // file.
    yaml += "  - name: Target\n";
    scene("a", yaml);
    // Comparing with the empty string prints the error on failure, which names the object and
    // field at fault; the frames below make sense only once the scene has started.
    ASSERT_EQ(tryStart({"a"}), "");
    // References the scene leaves unset are logged and skipped, never a crash, also while frames run.
    frames(5);
}

}  // namespace
