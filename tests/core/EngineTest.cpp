// The frame loop's promises: hook order, activation, deferred scene loads, finds, timers and routines.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Registry.hpp"
#include "platform/ui/Widgets.hpp"
#include "tests/support/SceneTest.hpp"

namespace {

std::vector<std::string> g_calls;

/// Records every hook as "<object>.<hook>".
class Recorder final : public platform::Behaviour {
public:
    std::string next;  ///< Scene requested by requestTwo: first "next", then "last".
    std::string last;
    platform::Object* toActivate = nullptr;

    void onCreate() override { note("create"); }
    void onStart() override { note("start"); }
    void onFrame() override { note("frame"); }
    void onPhysicsStep() override { note("step"); }
    void onGui() override { note("gui"); }

    void activateOther() {
        note("activate");
        if (toActivate) toActivate->setActive(true);
    }
    void requestTwo() {
        platform::loadScene(next);
        platform::loadScene(last);
        // The old scene is still there after the requests.
        note(platform::activeScene().find(object().name()) ? "still-here" : "gone");
    }
    void tick() { note("tick@" + std::to_string(static_cast<int>(platform::time().time * 100 + 0.5))); }
    void startTicking() { invokeRepeating("tick", 0.5f, 0.25f); }

    platform::Routine waiter() {
        note("routine-begin");
        co_await platform::waitSeconds(0.5);
        note("routine@" + std::to_string(static_cast<int>(platform::time().time * 100 + 0.5)));
        co_await platform::waitSeconds(1.0);
        note("routine-end");
    }
    void startWaiter() { startRoutine(waiter()); }

    static void describe(platform::Describer<Recorder>& d) {
        d.field("next", &Recorder::next).field("last", &Recorder::last).field("toActivate", &Recorder::toActivate);
        d.op("activateOther", &Recorder::activateOther).op("requestTwo", &Recorder::requestTwo);
        d.op("tick", &Recorder::tick).op("startTicking", &Recorder::startTicking);
        d.op("startWaiter", &Recorder::startWaiter);
    }

private:
    void note(const std::string& what) { g_calls.push_back(object().name() + "." + what); }
};

/// Runs the pause: it alone gets onFrame while the game is paused.
class PauseRunner final : public platform::Behaviour {
public:
    void onFrame() override { g_calls.push_back(object().name() + ".frame"); }
    bool runsWhilePaused() const override { return true; }
    static void describe(platform::Describer<PauseRunner>&) {}
};

/// An engine component that records what it is told about its object's state.
class Watcher final : public platform::Component {
public:
    std::vector<bool> changes;
    void onActiveChanged(bool active) override { changes.push_back(active); }
    static void describe(platform::Describer<Watcher>&) {}
};

/// Changes the scene from inside its hooks, timers and routines: the cases where an engine loop walks a list
/// that the call it makes changes.
class Mutator final : public platform::Behaviour {
public:
    static inline platform::Object* gathered = nullptr;  ///< Its object, gathered at creation (run state).
    static inline std::vector<platform::Object*> gatheredList;
    static inline platform::Material* material = nullptr;  ///< A program-wide asset, gathered likewise.

    bool grow = false;      ///< onButtonPress adds a component to this object.
    bool zeroWait = false;  ///< The next frame starts zeroWaiter().
    int counted = 0;

    void onCreate() override {
        gathered = &object();
        gatheredList = {&object()};
        material = platform::assets().find<platform::Material>("grey");
    }
    void onFrame() override {
        if (!zeroWait) return;
        zeroWait = false;
        startRoutine(zeroWaiter());
    }
    void onButtonPress() override {
        note("button-press");
        if (grow) object().addComponent<Watcher>();
    }
    void onButtonRelease() override { note("button-release"); }

    void hideSelf() {
        note("hide");
        object().setActive(false);
    }
    void clicked() { note("clicked"); }
    void count() { ++counted; }
    void startHiding() {
        invokeRepeating("hideSelf", 0.5f, 10.0f);
        startRoutine(ticker());
    }
    platform::Routine ticker() {
        for (;;) {
            co_await platform::waitSeconds(0.5);
            note("tick");
        }
    }
    platform::Routine zeroWaiter() {
        noteFrame("z0");
        co_await platform::waitSeconds(0);
        noteFrame("z1");
        startRoutine(nested());
    }
    platform::Routine nested() {
        noteFrame("n0");
        co_await platform::waitSeconds(0);
        noteFrame("n1");
    }

    static void describe(platform::Describer<Mutator>& d) {
        d.field("grow", &Mutator::grow);
        d.op("hideSelf", &Mutator::hideSelf).op("clicked", &Mutator::clicked).op("count", &Mutator::count);
        d.staticField("gathered", &gathered).staticField("gatheredList", &gatheredList);
        d.staticField("material", &material);
    }

private:
    void note(const std::string& what) { g_calls.push_back(object().name() + "." + what); }
    void noteFrame(const std::string& what) { note(what + "@" + std::to_string(platform::time().frameCount)); }
};

class EngineTest : public testkit::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        platform::Registry::instance().add<Recorder>("Recorder");
        platform::Registry::instance().add<Watcher>("Watcher");
        platform::Registry::instance().add<Mutator>("Mutator");
        platform::Registry::instance().add<PauseRunner>("PauseRunner");
        g_calls.clear();
    }
    void call(const std::string& path, const std::string& op) {
        auto* r = object(path).getComponent<Recorder>();
        ASSERT_NE(r, nullptr);
        r->typeInfo()->op(op)->invoke(r, {});
    }
    std::vector<std::string> callsOf(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& c : g_calls)
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }
};

TEST_F(EngineTest, EveryCreationRunsBeforeAnyFirstRunInSceneOrder) {
    scene("a", R"(scene: a
objects:
  - name: A
    components: [ { type: Recorder } ]
    children:
      - name: A1
        components: [ { type: Recorder } ]
  - name: B
    components: [ { type: Recorder } ]
)");
    start({"a"});
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"A.create", "A1.create", "B.create", "A.start", "A1.start", "B.start"}));
}

TEST_F(EngineTest, InactiveObjectsGetNoCallsUntilActivatedThenCreateAtOnceAndStartBeforeTheirFrame) {
    scene("a", R"(scene: a
objects:
  - name: Switch
    components: [ { type: Recorder, toActivate: /Parent } ]
  - name: Parent
    active: false
    children:
      - name: Child
        components: [ { type: Recorder } ]
)");
    start({"a"});
    frames(2);
    EXPECT_TRUE(callsOf("Child").empty());
    g_calls.clear();
    call("/Switch", "activateOther");
    // Creation at the moment of activation, inside the operation.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Switch.activate", "Child.create"}));
    g_calls.clear();
    frames(1);
    const auto child = callsOf("Child");
    ASSERT_GE(child.size(), 2u);
    EXPECT_EQ(child[0], "Child.start");
    EXPECT_EQ(child[1], "Child.frame");
    // Deactivating stops the calls; activating again does not create or start a second time.
    object("/Parent").setActive(false);
    frames(1);
    object("/Parent").setActive(true);
    g_calls.clear();
    frames(1);
    EXPECT_EQ(callsOf("Child").front(), "Child.frame");
}

TEST_F(EngineTest, EngineComponentsHearOfRealChangesOfTheirActiveState) {
    scene("a", R"(scene: a
objects:
  - name: P
    components: [ { type: Watcher } ]
    children:
      - name: C
        components: [ { type: Watcher } ]
      - name: Off
        active: false
        components: [ { type: Watcher } ]
)");
    start({"a"});
    auto& p = *object("/P").getComponent<Watcher>();
    auto& c = *object("/P/C").getComponent<Watcher>();
    auto& off = *object("/P/Off").getComponent<Watcher>();
    object("/P/C").setActive(false);  // the object itself
    EXPECT_EQ(c.changes, (std::vector<bool>{false}));
    object("/P").setActive(false);  // a parent: C is inactive already and hears nothing
    EXPECT_EQ(p.changes, (std::vector<bool>{false}));
    EXPECT_EQ(c.changes, (std::vector<bool>{false}));
    object("/P").setActive(true);
    EXPECT_EQ(p.changes, (std::vector<bool>{false, true}));
    EXPECT_TRUE(off.changes.empty());
    object("/P").setActive(true);  // no change, no call
    EXPECT_EQ(p.changes.size(), 2u);
}

TEST_F(EngineTest, FrameRunsFrameHooksThenPhysicsStepsThenGui) {
    scene("a", "scene: a\nobjects:\n  - name: A\n    components: [ { type: Recorder } ]\n");
    start({"a"});
    g_calls.clear();
    // 0.05 s of frame time holds two physics steps of 0.02 s; the remainder carries over.
    engine().runFrame(0.05f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A.frame", "A.step", "A.step", "A.gui"}));
    g_calls.clear();
    engine().runFrame(0.01f);  // 0.01 + 0.01 carried = one more step
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A.frame", "A.step", "A.gui"}));
    EXPECT_EQ(engine().time().physicsStepCount, 3u);
}

TEST_F(EngineTest, SceneLoadIsDeferredToTheEndOfTheFrameAndTheLastRequestWins) {
    scene("a", "scene: a\nobjects:\n  - name: A\n    components: [ { type: Recorder, next: b, last: c } ]\n");
    scene("b", "scene: b\nobjects:\n  - name: B\n    components: [ { type: Recorder } ]\n");
    scene("c", "scene: c\nobjects:\n  - name: C\n    components: [ { type: Recorder } ]\n");
    start({"a", "b", "c"});
    g_calls.clear();
    ui().queue([this] { call("/A", "requestTwo"); });
    frames(1);
    EXPECT_EQ(sceneNow().name(), "c");
    EXPECT_EQ(sceneNow().buildIndex(), 2);
    // The requesting operation still saw its scene; the old scene ran its frame to the end; b never loaded.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A.still-here", "A.frame", "A.gui", "C.create", "C.start"}));
    // By build index.
    engine().requestLoad(0);
    frames(1);
    EXPECT_EQ(sceneNow().name(), "a");
    // A load of a missing build index is reported, not a crash.
    engine().requestLoad(7);
    frames(1);
    EXPECT_NE(engine().fatalError().find("build index 7"), std::string::npos);
}

TEST_F(EngineTest, ScenesParsedAheadStartAndFailAsScenesParsedByTheStart) {
    // The runtime parses the build list on worker threads before the window opens; what start() then reports
    // and loads must not depend on it.
    scene("a", "scene: a\nobjects:\n  - name: A\n    components: [ { type: Recorder } ]\n");
    scene("b", "scene: b\nobjects:\n  - name: B\n    components: [ { type: Recorder } ]\n");
    scene("broken", "scene: broken\nobjects:\n  - name: X\n    components: [ { type: NoSuchType } ]\n");
    scene("misnamed", "scene: other\nobjects: []\n");
    struct Case {
        std::vector<std::string> buildList;
        const char* error;  ///< Part of the error, or empty for a start that loads the first scene.
    };
    const Case cases[] = {
        {{"a", "b"}, ""},
        {{"a", "broken", "b"}, "NoSuchType"},
        {{"a", "misnamed"}, "the file says scene \"other\""},
        {{"a", "missing", "broken"}, "missing.yaml: cannot read the scene file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buildList[1]);
        std::string errors[2];
        for (int ahead = 0; ahead < 2; ++ahead) {
            g_calls.clear();
            platform::Engine e(platform::EngineOptions{scenesDir(), c.buildList, 7});
            if (ahead) e.prefetchScenes();
            errors[ahead] = e.start();
            if (*c.error) {
                EXPECT_NE(std::string::npos, errors[ahead].find(c.error)) << errors[ahead];
                EXPECT_TRUE(g_calls.empty()) << "nothing runs when the start fails";
            } else {
                EXPECT_EQ("", errors[ahead]);
                ASSERT_NE(nullptr, e.scene());
                EXPECT_EQ("a", e.scene()->name());
                EXPECT_EQ((std::vector<std::string>{"A.create", "A.start"}), g_calls);
            }
        }
        EXPECT_EQ(errors[0], errors[1]);
    }
}

TEST_F(EngineTest, FindsSeeActiveObjectsOnlyInSceneOrder) {
    scene("a", R"(scene: a
objects:
  - name: One
    tag: Disk1
  - name: Hidden
    active: false
    tag: Disk1
    children:
      - name: Inner
        tag: Disk1
  - name: Two
    tag: Disk1
    children:
      - name: Three
        tag: Disk1
)");
    start({"a"});
    const platform::Scene& s = sceneNow();
    EXPECT_EQ(s.find("Hidden"), nullptr);
    EXPECT_EQ(s.find("Inner"), nullptr);
    ASSERT_NE(s.find("Three"), nullptr);
    EXPECT_EQ(s.findWithTag("Disk1")->name(), "One");
    std::vector<std::string> names;
    for (auto* o : s.findAllWithTag("Disk1")) names.push_back(o->name());
    EXPECT_EQ(names, (std::vector<std::string>{"One", "Two", "Three"}));
    EXPECT_TRUE(s.findAllWithTag("Disk2").empty());
    EXPECT_EQ(s.findWithTag("Disk2"), nullptr);
    // Paths and children see every object.
    ASSERT_NE(s.findByPath("/Hidden/Inner"), nullptr);
    EXPECT_EQ(s.findByPath("/Hidden")->childCount(), 1u);
    EXPECT_EQ(s.findByPath("/Nope"), nullptr);
}

TEST_F(EngineTest, FindsAndActiveStatesFollowRenamesRetagsActivationAndNewObjects) {
    scene("a", R"(scene: a
objects:
  - name: One
    tag: Disk1
  - name: Hidden
    active: false
    children:
      - name: Inner
        tag: Disk1
        children: [ { name: Deep } ]
  - name: Two
    tag: Disk1
)");
    start({"a"});
    platform::Scene& s = sceneNow();
    // Asked once, so that every answer below comes after a change, not from a first walk.
    ASSERT_EQ(s.find("Two"), &object("/Two"));
    ASSERT_EQ(s.findWithTag("Disk1"), &object("/One"));
    ASSERT_EQ(s.findAllWithTag("Disk1").size(), 2u);
    EXPECT_EQ(s.find("Deep"), nullptr);
    EXPECT_FALSE(object("/Hidden/Inner/Deep").activeInHierarchy());

    object("/Two").setName("Second");
    EXPECT_EQ(s.find("Two"), nullptr);
    EXPECT_EQ(s.find("Second"), &object("/Second"));
    object("/One").setTag("Untagged");
    EXPECT_EQ(s.findWithTag("Disk1"), &object("/Second"));
    EXPECT_EQ(s.findAllWithTag("Disk1").size(), 1u);

    object("/Hidden").setActive(true);
    EXPECT_TRUE(object("/Hidden/Inner/Deep").activeInHierarchy());
    EXPECT_EQ(s.find("Deep"), &object("/Hidden/Inner/Deep"));
    EXPECT_EQ(s.findWithTag("Disk1"), &object("/Hidden/Inner"));  // scene-file order
    EXPECT_EQ(s.findAllWithTag("Disk1").size(), 2u);
    object("/Hidden/Inner").setActive(false);
    object("/Hidden").setActive(false);
    object("/Hidden").setActive(true);  // Inner stays off on its own flag
    EXPECT_FALSE(object("/Hidden/Inner/Deep").activeInHierarchy());
    EXPECT_EQ(s.find("Deep"), nullptr);

    // A new object is found at once; one added under an inactive parent is inactive in the hierarchy.
    EXPECT_EQ(s.find("Fresh"), nullptr);
    platform::Object& fresh = object("/One").addChild("Fresh");
    EXPECT_EQ(s.find("Fresh"), &fresh);
    platform::Object& under = object("/Hidden/Inner").addChild("Under");
    EXPECT_FALSE(under.activeInHierarchy());
    EXPECT_EQ(s.find("Under"), nullptr);
    object("/Hidden/Inner").setActive(true);
    EXPECT_TRUE(under.activeInHierarchy());
    EXPECT_EQ(s.find("Under"), &under);
}

TEST_F(EngineTest, ComponentListsTakeInComponentsAddedLaterInSceneOrder) {
    scene("a", R"(scene: a
objects:
  - name: A
    components: [ { type: Watcher } ]
  - name: B
    active: false
    components: [ { type: Watcher }, { type: Recorder } ]
  - name: C
)");
    start({"a"});
    platform::Scene& s = sceneNow();
    auto names = [&] {
        std::vector<std::string> out;
        for (Watcher* w : s.components<Watcher>()) out.push_back(w->object().name());
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B"}));  // any active state
    ASSERT_EQ(s.behaviours().size(), 1u);
    object("/C").addComponent<Watcher>();
    object("/A").addChild("A1").addComponent<Watcher>();
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "A1", "B", "C"}));
    // A behaviour added to a running scene is in the frame loop's list and gets its calls.
    g_calls.clear();
    object("/C").addComponent<Recorder>();
    EXPECT_EQ(s.behaviours().size(), 2u);
    frames(1);
    EXPECT_EQ(callsOf("C."), (std::vector<std::string>{"C.create", "C.start", "C.frame", "C.gui"}));
    EXPECT_TRUE(callsOf("B.").empty());
}

TEST_F(EngineTest, RepeatingTimerFiresAfterItsDelayThenEveryPeriod) {
    scene("a", "scene: a\nobjects:\n  - name: A\n    components: [ { type: Recorder } ]\n");
    start({"a"});
    const double t0 = engine().time().time;
    call("/A", "startTicking");
    step(1.05);
    const auto ticks = callsOf("A.tick");
    ASSERT_EQ(ticks.size(), 3u) << "expected ticks at +0.5, +0.75, +1.0 s";
    EXPECT_EQ(ticks[0], "A.tick@" + std::to_string(static_cast<int>((t0 + 0.5) * 100 + 0.5)));
}

// The pause menu stops the game's time: frame hooks (but the pause's own), timers, routines and physics steps
// wait, the GUI goes on; resuming carries on from where the time stood.
TEST_F(EngineTest, APausedGameKeepsItsTimeStillButGoesOnDrawingAndRunningThePause) {
    scene("a",
          "scene: a\nobjects:\n  - name: A\n    components: [ { type: Recorder } ]\n"
          "  - name: P\n    components: [ { type: PauseRunner } ]\n");
    scene("b", "scene: b\nobjects: []\n");
    start({"a", "b"});
    call("/A", "startTicking");  // ticks at +0.5, +0.75, +1.0 s
    call("/A", "startWaiter");   // resumes at +0.5 s
    step(0.2);
    const double t0 = engine().time().time;
    const auto steps0 = engine().time().physicsStepCount;
    g_calls.clear();
    platform::setPaused(true);
    EXPECT_TRUE(platform::paused());
    step(2.0);
    EXPECT_EQ(engine().time().time, t0);
    EXPECT_EQ(engine().time().physicsStepCount, steps0);
    EXPECT_TRUE(callsOf("A.frame").empty());
    EXPECT_TRUE(callsOf("A.step").empty());
    EXPECT_TRUE(callsOf("A.tick").empty());
    EXPECT_TRUE(callsOf("A.routine").empty());
    EXPECT_EQ(callsOf("A.gui").size(), 120u) << "drawn in every frame";
    EXPECT_EQ(callsOf("P.frame").size(), 120u) << "the pause's own behaviour hears the keys";
    platform::setPaused(false);
    g_calls.clear();
    step(0.35);
    EXPECT_EQ(callsOf("A.tick").size(), 1u) << "the first tick, 0.5 s of game time after it was started";
    EXPECT_EQ(callsOf("A.routine@").size(), 1u);
    EXPECT_GT(engine().time().physicsStepCount, steps0);
    // A scene load starts the new scene running.
    platform::setPaused(true);
    engine().requestLoad(1);
    frames(1);
    EXPECT_FALSE(platform::paused());
}

TEST_F(EngineTest, RoutineWaitsGameSecondsAndEndsWithItsObject) {
    scene("a", "scene: a\nobjects:\n  - name: A\n    components: [ { type: Recorder } ]\n");
    scene("b", "scene: b\nobjects: []\n");
    start({"a", "b"});
    call("/A", "startWaiter");
    EXPECT_EQ(callsOf("A.routine").size(), 1u) << "the first step runs at once";
    step(0.45);
    EXPECT_EQ(callsOf("A.routine").size(), 1u);
    step(0.1);
    ASSERT_EQ(callsOf("A.routine").size(), 2u);
    // Unload while it waits: the coroutine frame is destroyed with the behaviour (sanitizers check the rest).
    engine().requestLoad(1);
    frames(1);
    step(2.0);
    EXPECT_TRUE(callsOf("A.routine-end").empty());
}

TEST_F(EngineTest, RoutinesWaitOnceATimerOfTheirBehaviourHasSwitchedTheObjectOff) {
    scene("a", "scene: a\nobjects:\n  - name: A\n    components: [ { type: Mutator } ]\n");
    start({"a"});
    object("/A").getComponent<Mutator>()->startHiding();  // timer and routine both due at +0.5 s
    step(0.6);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A.hide"})) << "the routine ran on an object that is off";
    object("/A").setActive(true);
    frames(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A.hide", "A.tick"})) << "it goes on once the object is on again";
}

TEST_F(EngineTest, ARoutineWaitingZeroSecondsResumesInTheNextFrameAlsoWhenStartedInThisOne) {
    scene("a", "scene: a\nobjects:\n  - name: A\n    components: [ { type: Mutator } ]\n");
    start({"a"});
    object("/A").getComponent<Mutator>()->zeroWait = true;
    const auto f = engine().time().frameCount + 1;  // the frame whose onFrame starts the routine
    frames(3);
    const auto at = [](const char* what, std::uint64_t frame) {
        return "A." + std::string(what) + "@" + std::to_string(frame);
    };
    // Started in onFrame, then a routine started by a routine's step: each waits for a later frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{at("z0", f), at("z1", f + 1), at("n0", f + 1), at("n1", f + 2)}));
}

TEST_F(EngineTest, StaticReferencesIntoASceneAreClearedWhenItUnloadsAssetsStay) {
    scene("a", "scene: a\nobjects:\n  - name: A\n    components: [ { type: Mutator } ]\n");
    scene("b", "scene: b\nobjects: []\n");
    start({"a", "b"});
    ASSERT_EQ(Mutator::gathered, &object("/A"));
    ASSERT_NE(Mutator::material, nullptr);
    platform::Material* grey = Mutator::material;
    engine().requestLoad(1);
    frames(1);
    // Until the next scene gathers them again: null and empty, never an object of the destroyed scene.
    EXPECT_EQ(Mutator::gathered, nullptr);
    EXPECT_TRUE(Mutator::gatheredList.empty());
    EXPECT_EQ(Mutator::material, grey);
}

TEST_F(EngineTest, ButtonHooksSkipAnObjectSwitchedOffByThePressAndSurviveAHookThatAddsAComponent) {
    scene("a", R"(scene: a
objects:
  - name: Hider
    components:
      - type: Button
        onPress: [ { target: /Hider, call: Mutator.hideSelf } ]
        onClick: [ { target: /Hider, call: Mutator.clicked } ]
      - type: Mutator
  - name: Grower
    components:
      - type: Button
        onClick: [ { target: /Grower, call: Mutator.clicked } ]
      - type: Mutator
        grow: true
)");
    start({"a"});
    for (const char* path : {"/Hider", "/Grower"}) {
        auto* b = object(path).getComponent<platform::Button>();
        ui().queue([b] { b->click(); });
    }
    frames(1);
    // A click is a press and a release as a finger makes them: the behaviours hear both, and a button that its
    // own press switched off neither tells its behaviours nor clicks.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Hider.hide", "Grower.button-press", "Grower.button-release",
                                                 "Grower.clicked"}));
    EXPECT_NE(object("/Grower").getComponent<Watcher>(), nullptr);
}

TEST_F(EngineTest, RepeatingTimerWithAPeriodBelowTheClockResolutionFiresOncePerFrame) {
    scene("a", "scene: a\nobjects:\n  - name: A\n    components: [ { type: Mutator } ]\n");
    start({"a"});
    auto* m = object("/A").getComponent<Mutator>();
    m->invokeRepeating("count", 0.0f, 1e-30f);
    frames(6);
    EXPECT_EQ(m->counted, 6);
}

TEST_F(EngineTest, RandomRangeStaysInsideItsBoundsAndFollowsTheSeed) {
    platform::Random a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        const float x = a.range(-2.0f, 2.0f);
        ASSERT_GE(x, -2.0f);
        ASSERT_LE(x, 2.0f);
        ASSERT_EQ(x, b.range(-2.0f, 2.0f));
    }
    EXPECT_EQ(a.range(3.0f, 3.0f), 3.0f);
}

TEST(EngineCurrent, FollowsTheNewestLiveEngineWhateverOrderTheyAreDestroyedIn) {
    using platform::Engine;
    ASSERT_EQ(Engine::current(), nullptr);
    {
        // Destroyed in creation order: the older one first, while the newer is still running.
        auto first = std::make_unique<Engine>(platform::EngineOptions{});
        auto second = std::make_unique<Engine>(platform::EngineOptions{});
        EXPECT_EQ(Engine::current(), second.get());
        first.reset();
        EXPECT_EQ(Engine::current(), second.get());
        second.reset();
        EXPECT_EQ(Engine::current(), nullptr);  // not the first one, which is gone
    }
    {
        // Newest first, then one made in between and destroyed out of order.
        auto a = std::make_unique<Engine>(platform::EngineOptions{});
        auto b = std::make_unique<Engine>(platform::EngineOptions{});
        b.reset();
        EXPECT_EQ(Engine::current(), a.get());
        auto c = std::make_unique<Engine>(platform::EngineOptions{});
        a.reset();
        EXPECT_EQ(Engine::current(), c.get());
        EXPECT_EQ(&platform::engine(), c.get());
        c.reset();
        EXPECT_EQ(Engine::current(), nullptr);
    }
}

}  // namespace
