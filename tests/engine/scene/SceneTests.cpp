/*
 * Runs the scene runtime through small scenarios and checks callback order, activation, deferred
 * destruction, transforms, cloning, scene loads, routines, delayed calls and seeded random
 * numbers. The fixture gives each test its own World, and objects made with the static
 * GameObject::Create turn up in it without being handed it. Recording components append to one
 * shared list of strings, which the fixture empties before a test and the test then compares with
 * the expected sequence. Time moves by 0.02 s a frame and only when a test steps the world, so the
 * expectations can name exact frames.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/io/Log.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// The list lives until the program ends, so entries of one test would leak into the next if SetUp
// did not clear it. It is returned by reference so that recorders and tests work on the same list.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Records every callback as "<tag>.<callback>".
class Recorder : public CloneableComponent<Recorder> {
public:
    explicit Recorder(std::string tag = "r") : tag_(std::move(tag)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        if (logUpdates) Note("Update");
    }
    void LateUpdate() override {
        if (logUpdates) Note("LateUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }
    // Mutes only Update and LateUpdate; the other callbacks are noted whatever it says. Tests that
    // step frames but look at lifecycle calls turn it off to keep the expected lists short.
    bool logUpdates = true;

private:
    void Note(const char* what) { Calls().push_back(tag_ + "." + what); }
    // A clone carries the tag along: the copy of a component tagged "tmpl" notes "tmpl.Awake".
    std::string tag_;
};

// GoogleTest builds a new fixture object for each test, so the frame count starts at 0 and no
// object of an earlier test is in the world.
class SceneTest : public ::testing::Test {
protected:
    // Runs after the world member is constructed and before the test body, so the body starts with
    // an empty list.
    void SetUp() override { Calls().clear(); }
    World world;
};

// The list is compared once, after the last Step, so this fixes the order of callbacks but not
// whether a scene is switched inside LoadScene or in the Step after it.
TEST_F(SceneTest, CallbacksRunInEngineOrderAcrossFramesAndSceneLoad) {
    world.RegisterScene("A", [](Scene&) { GameObject::Create("a")->AddComponent<Recorder>("a"); });
    world.RegisterScene("B", [](Scene&) { GameObject::Create("b")->AddComponent<Recorder>("b"); });
    std::vector<std::string> events;
    world.sceneLoaded.Add([&](Scene& s) { Calls().push_back("loaded " + s.name()); });
    world.sceneUnloaded.Add([&](Scene& s) { Calls().push_back("unloaded " + s.name()); });

    ASSERT_TRUE(world.LoadScene("A"));
    world.Step();
    world.Step();
    ASSERT_TRUE(world.LoadScene("B"));
    world.Step();

    // The old scene goes completely before the new one is built: "unloaded A" comes before
    // "b.Awake". The loaded event falls between OnEnable and the first Start, so a listener sees
    // objects that are awake but not started. Start comes once, in the first frame only.
    const std::vector<std::string> expected = {
        "a.Awake",     "a.OnEnable",   "loaded A",   "a.Start", "a.Update", "a.LateUpdate",  // frame 1
        "a.Update",    "a.LateUpdate",                                                       // frame 2
        "a.OnDisable", "a.OnDestroy",  "unloaded A",                                         // load of B
        "b.Awake",     "b.OnEnable",   "loaded B",   "b.Start", "b.Update", "b.LateUpdate"};
    EXPECT_EQ(Calls(), expected);
    EXPECT_EQ(world.activeScene().name(), "B");
    // A name that was not registered is refused through the return value, not by an exception.
    EXPECT_FALSE(world.LoadScene("Nowhere"));
}

TEST_F(SceneTest, InactiveObjectsWaitForActivationAndDisablingIsReported) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent);
    // Only the parent's own flag is cleared; the child counts as inactive through its parent, and
    // that is enough to hold back Awake for a component added to it.
    parent->SetActive(false);
    auto* r = child->AddComponent<Recorder>("c");
    r->logUpdates = false;
    EXPECT_TRUE(Calls().empty()) << "no Awake on an inactive object";
    world.Step();
    EXPECT_TRUE(Calls().empty());

    parent->SetActive(true);
    world.Step();
    // No Step follows, so the last three notes come straight from these calls. Switching the
    // component and switching a parent object are reported through the same pair of callbacks.
    r->SetEnabled(false);
    r->SetEnabled(true);
    parent->SetActive(false);
    const std::vector<std::string> expected = {"c.Awake",     "c.OnEnable", "c.Start",
                                               "c.OnDisable", "c.OnEnable", "c.OnDisable"};
    EXPECT_EQ(Calls(), expected);
    // The child's own flag was never touched, so it stays on while the state in the hierarchy,
    // which takes in the parent, is off.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
}

// A component that runs a hook in its Update (to change others during the pass).
class Hooked : public Component {
public:
    // The note is made before the hook runs, so the list shows this update even when the hook
    // turns its own caller off.
    void Update() override {
        Calls().push_back(name() + ".Update");
        if (hook) hook();
    }
    // May be empty, and Update tests for that because calling an empty std::function throws. The
    // hooks set below capture test locals by reference, so the world must not be stepped once the
    // test body has ended.
    std::function<void()> hook;
};

// The Update pass walks only the live callers, in registration order whatever order they were
// enabled in; one enabled during the pass runs in it when it comes later, never twice.
TEST_F(SceneTest, UpdatesFollowRegistrationOrderAndSkipInactiveCallers) {
    std::vector<Hooked*> parts;
    for (const char* name : {"a", "b", "c", "d"}) {
        Hooked* part = GameObject::Create(name)->AddComponent<Hooked>();
        part->SetName(name);
        parts.push_back(part);
    }
    // Pooled objects waiting inactive are not walked.
    for (int i = 0; i < 100; ++i) {
        GameObject* pooled = GameObject::Create("pooled");
        // Added while the object is still active and then switched off, so these callers have to
        // be taken out of the pass again, not merely kept from entering it.
        pooled->AddComponent<Hooked>();
        pooled->SetActive(false);
    }
    // 104 Hooked components exist by now, but only the four on active objects count.
    EXPECT_EQ(world.updateCallerCount(), 4u);
    world.Step();
    Calls().clear();

    // Two ways out of the pass: b goes with its whole object, c by its own enabled flag. Both must
    // be skipped.
    parts[1]->gameObject()->SetActive(false);
    parts[2]->SetEnabled(false);
    world.Step();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.Update", "d.Update"}));
    Calls().clear();

    // c is switched on before b, the reverse of their registration, and still b has to run first.
    parts[2]->SetEnabled(true);
    parts[1]->gameObject()->SetActive(true);
    world.Step();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.Update", "b.Update", "c.Update", "d.Update"}));
    Calls().clear();

    // During one pass: a turns c off and on again (c still runs once), b turns a off and on (a
    // does not run again), d turns itself off and on.
    parts[0]->hook = [&] {
        // c has not had its turn when a does this, so it is still ahead in the pass and runs there
        // once.
        parts[2]->SetEnabled(false);
        parts[2]->SetEnabled(true);
    };
    parts[1]->hook = [&] {
        // a has already had its turn, so coming back must not earn it a second one in this pass.
        parts[0]->gameObject()->SetActive(false);
        parts[0]->gameObject()->SetActive(true);
    };
    parts[3]->hook = [&] {
        parts[3]->SetEnabled(false);
        parts[3]->SetEnabled(true);
    };
    world.Step();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.Update", "b.Update", "c.Update", "d.Update"}));
    Calls().clear();

    // One turned off earlier in the pass and on again by a later one runs in the next frame.
    parts[0]->hook = [&] { parts[2]->SetEnabled(false); };
    // Without this b would go on switching a off and on and blur the case under test.
    parts[1]->hook = nullptr;
    // d comes after c in the order, so by the time c is on again the pass has gone by its place.
    parts[3]->hook = [&] { parts[2]->SetEnabled(true); };
    world.Step();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.Update", "b.Update", "d.Update"}));
    // c missed the pass but is counted as a caller again, which is what lets it run in the next
    // frame.
    EXPECT_EQ(world.updateCallerCount(), 4u);
}

TEST_F(SceneTest, PauseAndQuitReachActiveComponents) {
    GameObject::Create("a")->AddComponent<Recorder>("a")->logUpdates = false;
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    off->AddComponent<Recorder>("off");
    world.Pause(true);
    world.Pause(false);
    world.Quit();
    EXPECT_TRUE(world.quitRequested());
    // No frame is stepped, hence no Start: pause and quit reach components that are awake but not
    // yet started. The component on the inactive object gets nothing, not even Awake.
    const std::vector<std::string> expected = {"a.Awake", "a.OnEnable", "a.Pause", "a.Resume", "a.Quit"};
    EXPECT_EQ(Calls(), expected);
}

// Destroy only marks the object; it goes at the end of the frame together with its children and
// their components. The handles then read null, which the raw pointers go and child cannot show,
// so they must not be followed after the Step.
TEST_F(SceneTest, DestroyIsDeferredToTheEndOfTheFrameAndHandlesReadNull) {
    GameObject* go = GameObject::Create("victim");
    GameObject* child = GameObject::Create("child", go);
    Ref<GameObject> handle(go);
    Ref<Recorder> childComp(child->AddComponent<Recorder>("c"));
    childComp->logUpdates = false;

    struct Killer : Component {
        GameObject* target = nullptr;
        bool sawAliveAfterDestroy = false;
        void Update() override {
            if (!target) return;
            Ref<GameObject> ref(target);
            Destroy(target);
            // The handle is tested first, so a null one is never followed. True means the object
            // could still be reached after Destroy and already reported that it is on its way out.
            sawAliveAfterDestroy = static_cast<bool>(ref) && ref->isDestroying();
            target = nullptr;
        }
    };
    auto* killer = GameObject::Create("killer")->AddComponent<Killer>();
    killer->target = go;
    world.Step();
    EXPECT_TRUE(killer->sawAliveAfterDestroy) << "still there inside the frame";
    EXPECT_FALSE(handle);
    EXPECT_FALSE(childComp);
    EXPECT_EQ(world.activeScene().FindRoot("victim"), nullptr);
    EXPECT_EQ(Calls().back(), "c.OnDestroy");
}

TEST_F(SceneTest, ExceptionInACallbackIsLoggedAndTheLoopGoesOn) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    struct Counter : Component {
        int updates = 0;
        void Update() override { ++updates; }
    };
    std::vector<std::string> logged;
    // The sink writes to a local of this test. It copies the message into a string, as a
    // string_view does not own its text.
    Log::SetSink([&](LogLevel, std::string_view m) { logged.emplace_back(m); });
    GameObject::Create("t")->AddComponent<Thrower>();
    auto* counter = GameObject::Create("c")->AddComponent<Counter>();
    world.RunFrames(3);
    // The sink must come off before the test returns, or later messages would be written to a dead
    // vector. It is done ahead of the ASSERT below, which leaves the function when it fails.
    Log::SetSink({});
    // Three updates in three frames show that the throw ended only the thrower's callback, not the
    // pass. The three log entries show that the thrower is called again each frame.
    EXPECT_EQ(counter->updates, 3);
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_NE(logged[0].find("boom"), std::string::npos);
    EXPECT_NE(logged[0].find("Update"), std::string::npos);
}

TEST_F(SceneTest, FindByPathAndComponentsInChildrenIncludeInactiveInStableOrder) {
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("a", root);
    GameObject* b = GameObject::Create("b", a);
    GameObject* c = GameObject::Create("c", b);
    GameObject* d = GameObject::Create("d", root);
    // Switches off b and with it c, while a, d and the root stay active. The lookups below differ
    // in whether they see this branch.
    b->SetActive(false);
    auto* r1 = root->AddComponent<Recorder>("1");
    auto* r2 = c->AddComponent<Recorder>("2");
    auto* r3 = d->AddComponent<Recorder>("3");
    auto* r4 = b->AddComponent<Recorder>("4");

    EXPECT_EQ(root->Find("a/b/c"), c);
    EXPECT_EQ(root->Find("a/x/c"), nullptr);
    // An empty path finds nothing; it does not stand for the object itself.
    EXPECT_EQ(root->Find(""), nullptr);
    EXPECT_EQ(root->FindDeep("c"), c);
    EXPECT_EQ(c->Path(), "Root/a/b/c");
    EXPECT_EQ(world.FindObject("c"), nullptr) << "global lookup sees active objects only";
    EXPECT_EQ(world.FindObject("d"), d);

    // The order is that of the tree, each parent before its children, and not the order in which
    // the components were added: root, b, c, d gives r1, r4, r2, r3. Without inactive ones, b
    // drops out and takes c with it.
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true), (std::vector<Recorder*>{r1, r4, r2, r3}));
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(false), (std::vector<Recorder*>{r1, r3}));
    // The search upward starts at the object itself, so c's own component is found before the one
    // on b.
    EXPECT_EQ(c->GetComponentInParent<Recorder>(), r2);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), r1);
}

TEST_F(SceneTest, TransformsComposeThroughParents) {
    GameObject* parent = GameObject::Create("p");
    parent->SetLocalPosition({100, 50});
    parent->SetLocalScale({2, 2, 1});
    parent->SetLocalEulerZ(90);
    GameObject* child = GameObject::Create("c", parent);
    child->SetLocalPosition({10, 0});
    // Scale comes first, then the turn, then the move: (10, 0) doubled is (20, 0), turned by 90
    // degrees is (0, 20), and moved by (100, 50) is (100, 70).
    const Vector3 w = child->position();
    EXPECT_NEAR(w.x, 100.0f, 1e-3f);
    EXPECT_NEAR(w.y, 70.0f, 1e-3f);
    EXPECT_NEAR(child->lossyScale().x, 2.0f, 1e-6f);

    // Moving under another parent keeps the world position by default.
    GameObject* other = GameObject::Create("o");
    other->SetLocalPosition({-5, -5});
    // The local values are worked out anew to keep the world ones: 100 - (-5) = 105 for x, and the
    // 90 degrees that came from the old parent become the child's own.
    child->SetParent(other);
    EXPECT_NEAR(child->position().x, 100.0f, 1e-3f);
    EXPECT_NEAR(child->position().y, 70.0f, 1e-3f);
    EXPECT_NEAR(child->localPosition().x, 105.0f, 1e-3f);
    EXPECT_NEAR(child->localEulerZ(), 90.0f, 1e-3f);
    child->SetParent(parent, false);
    EXPECT_EQ(child->GetSiblingIndex(), 0);
}

// World values are kept between reads: each change of a transform anywhere up the chain (or a
// move to another parent) shows in every descendant, with exactly the figures a chain built fresh
// with the same local values gives.
TEST_F(SceneTest, KeptWorldValuesFollowEveryChangeUpTheChain) {
    GameObject* root = GameObject::Create("root");
    GameObject* middle = GameObject::Create("middle", root);
    GameObject* leaf = GameObject::Create("leaf", middle);
    GameObject* other = GameObject::Create("other");
    other->SetLocalPosition({-7.5f, 3.25f});
    other->SetLocalEulerZ(30.0f);
    root->SetLocalPosition({100.0f, 50.0f});
    root->SetLocalScale({2.0f, 0.5f, 1.0f});
    middle->SetLocalEulerZ(33.0f);
    leaf->SetLocalPosition({10.0f, -4.0f});
    // Builds a second chain with the same local values, whose world values cannot have been kept
    // from before the change. The copies stay in the world, which does not disturb the comparison.
    const auto fresh = [](const GameObject* of) {
        std::vector<const GameObject*> chain;
        // Walks up from the object but inserts at the front, so the list runs from the root down
        // and each copy's parent exists before the copy is made.
        for (const GameObject* o = of; o; o = o->parent())
            chain.insert(chain.begin(), o);
        GameObject* copy = nullptr;
        for (const GameObject* o : chain) {
            copy = GameObject::Create(o->name() + "-fresh", copy);
            copy->SetLocalPosition(o->localPosition());
            // Copied as a quaternion and not through Euler angles, because a conversion could
            // round and the results are compared exactly.
            copy->SetLocalRotation(o->localRotation());
            copy->SetLocalScale(o->localScale());
        }
        return copy;
    };
    // The changes build on each other: each starts from the tree the one before left, so their
    // order matters. "leaf back under middle", for example, needs the leaf to have become a root.
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"root moves",
         [&] {
             root->SetLocalPosition({-20.0f, 8.0f});
         }},
        {"root turns", [&] { root->SetLocalEulerZ(-45.0f); }},
        {"root scales",
         [&] {
             root->SetLocalScale({0.25f, 3.0f, 1.0f});
         }},
        {"middle turns by euler angles",
         [&] {
             middle->SetLocalEulerAngles({0.0f, 0.0f, 12.0f});
         }},
        {"middle placed in the world",
         [&] {
             middle->SetPosition({5.0f, 6.0f});
         }},
        {"middle turned in the world", [&] { middle->SetRotation(Quaternion::AngleZ(80.0f)); }},
        {"middle under another parent", [&] { middle->SetParent(other); }},
        {"middle keeps its local values under root", [&] { middle->SetParent(root, false); }},
        {"leaf moves",
         [&] {
             leaf->SetLocalPosition({-3.0f, 9.0f});
         }},
        {"leaf becomes a root", [&] { leaf->SetParent(nullptr); }},
        {"leaf back under middle", [&] { leaf->SetParent(middle); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        (void)leaf->position();  // keep the values of the whole chain
        // Has to follow the read above: only when world values are already kept can a change fail
        // to reach them.
        change();
        const GameObject* copy = fresh(leaf);
        EXPECT_EQ(leaf->position().x, copy->position().x);
        EXPECT_EQ(leaf->position().y, copy->position().y);
        EXPECT_EQ(leaf->lossyScale().x, copy->lossyScale().x);
        EXPECT_EQ(leaf->lossyScale().y, copy->lossyScale().y);
        EXPECT_EQ(leaf->rotation().z, copy->rotation().z);
        EXPECT_EQ(leaf->rotation().w, copy->rotation().w);
        const Vector3 point = leaf->TransformPoint({1.0f, 2.0f});
        EXPECT_EQ(point.x, copy->TransformPoint({1.0f, 2.0f}).x);
        EXPECT_EQ(point.y, copy->TransformPoint({1.0f, 2.0f}).y);
        // The way there and back rounds, so this is checked with a tolerance, unlike the exact
        // comparisons above.
        EXPECT_NEAR(leaf->InverseTransformPoint(point).x, 1.0f, 1e-3f);
        EXPECT_NEAR(leaf->InverseTransformPoint(point).y, 2.0f, 1e-3f);
    }
}

// An unturned parent skips the turn back when it places a world point, and must give what the
// whole turn gives, to the bit: signed zeros, infinities and turns by -0 parts included.
TEST_F(SceneTest, AWorldPointUnderAnUnturnedParentLandsWhereTheWholeTurnPutsIt) {
    const float inf = std::numeric_limits<float>::infinity();
    // Besides plain points the table holds each kind of value a shortcut could treat differently:
    // zeros of both signs, infinities, and 1e-40, which is below the smallest normal float and
    // would show a flush to zero.
    const Vector3 points[] = {{12.5f, -3.25f, 0.0f}, {0.0f, 0.0f, 0.0f},  {-0.0f, 0.0f, -0.0f},
                              {-0.0f, -0.0f, -0.0f}, {3.0f, -0.0f, 7.0f}, {-0.0f, 5.0f, -2.0f},
                              {inf, 1.0f, 0.0f},     {1.0f, -inf, -0.0f}, {1e-40f, -1e-40f, 0.0f}};
    const Quaternion turns[] = {
        Quaternion::Identity(), {-0.0f, 0.0f, -0.0f, 1.0f}, Quaternion::AngleZ(30.0f)};
    // Compares bit patterns because == would not do: it takes 0.0 and -0.0 as equal, and a NaN,
    // which zero times infinity gives, as unequal to itself.
    const auto bits = [](Vector3 v) {
        return std::array<uint32_t, 3>{std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y),
                                       std::bit_cast<uint32_t>(v.z)};
    };
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", parent);
    // Three turns, two parent positions and nine points make 54 cases. The 30 degree turn is the
    // one that really needs turning back.
    for (const Quaternion& turn : turns)
        for (const Vector3 at : {Vector3{0.0f, 0.0f, 0.0f}, Vector3{-4.0f, 2.5f, -0.0f}})
            for (const Vector3& point : points) {
                parent->SetLocalPosition(at);
                parent->SetLocalRotation(turn);
                parent->SetLocalScale({2.0f, 0.5f, 1.0f});
                // Undoes the parent's transform in reverse: first the move, then the turn, then
                // the scale. With no turn and the parent at (-4, 2.5), the point (12.5, -3.25)
                // becomes (16.5, -5.75) and then, divided by (2, 0.5), (8.25, -11.5).
                const Vector3 rel = turn.Inverse() * (point - at);
                auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
                const Vector3 expected{div(rel.x, 2.0f), div(rel.y, 0.5f), div(rel.z, 1.0f)};
                const Vector3 got = parent->InverseTransformPoint(point);
                EXPECT_EQ(bits(got), bits(expected)) << point.x << " " << point.y << " " << point.z;
                // Placing a child at a world point must give the same local position, bit for bit,
                // as asking the parent to convert that point.
                child->SetPosition(point);
                EXPECT_EQ(bits(child->localPosition()), bits(expected));
            }
}

TEST_F(SceneTest, InstantiateCopiesTheTreeAndRemapsInnerHandles) {
    struct Holder : CloneableComponent<Holder> {
        Ref<GameObject> inner;
        Ref<GameObject> outer;
        // A clone starts with the template's handles. Remap turns one that points into the copied
        // tree to its counterpart there and leaves one that points outside as it was.
        void RemapReferences(const CloneMap& map) override {
            inner = map.Remap(inner);
            outer = map.Remap(outer);
        }
    };
    GameObject* outside = GameObject::Create("outside");
    GameObject* tmpl = GameObject::Create("Tmpl");
    GameObject* label = GameObject::Create("Label", tmpl);
    GameObject::Create("Hidden", tmpl)->SetActive(false);
    label->SetLocalPosition({3, 4});
    auto* holder = tmpl->AddComponent<Holder>();
    holder->inner = label;
    holder->outer = outside;
    label->AddComponent<Recorder>("tmpl")->logUpdates = false;
    // Drops the template's own Awake and OnEnable, so the list checked at the end holds only what
    // the copy caused.
    Calls().clear();

    GameObject* parent = GameObject::Create("parent");
    GameObject* copy = Instantiate(*tmpl, parent);
    EXPECT_EQ(copy->name(), "Tmpl(Clone)");
    EXPECT_EQ(copy->parent(), parent);
    // Only the root of the copy gets the "(Clone)" ending; children keep their names, so paths
    // that work on the template work on the copy.
    GameObject* copyLabel = copy->Find("Label");
    ASSERT_NE(copyLabel, nullptr);
    EXPECT_NE(copyLabel, label);
    EXPECT_EQ(copyLabel->localPosition(), (Vector3{3, 4}));
    EXPECT_FALSE(copy->Find("Hidden")->activeSelf());
    auto* copyHolder = copy->GetComponent<Holder>();
    ASSERT_NE(copyHolder, nullptr);
    EXPECT_EQ(copyHolder->inner.get(), copyLabel);
    EXPECT_EQ(copyHolder->outer.get(), outside);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"tmpl.Awake", "tmpl.OnEnable"}))
        << "the copy wakes once the whole tree is built";
}

// --- singletons across scene loads live in the core tests; here: the persistent scene itself.
TEST_F(SceneTest, ObjectsMarkedToSurviveOutliveSceneLoads) {
    world.RegisterScene("A", [](Scene&) {
        GameObject* keep = GameObject::Create("keep");
        GameObject::Create("keepChild", keep);
        // Marks only the child, yet the root above it survives as well: the whole tree moves to
        // the persistent scene.
        DontDestroyOnLoad(keep->Find("keepChild"));
        GameObject::Create("drop");
    });
    world.RegisterScene("B", [](Scene&) {});
    world.LoadScene("A");
    world.Step();
    Ref<GameObject> keep(world.FindObject("keep"));
    Ref<GameObject> drop(world.FindObject("drop"));
    world.LoadScene("B");
    world.Step();
    EXPECT_TRUE(keep);
    EXPECT_FALSE(drop);
    EXPECT_EQ(keep->scene(), &world.persistentScene());
}

// ---------------------------------------------------------------------------------------------
// Routines

struct RoutineHost : Component {
    std::vector<std::string> log;
    Routine WaitOneSecond() {
        log.push_back("begin@" + std::to_string(Time::frameCount()));
        co_await WaitSeconds(1.0f);
        log.push_back("end@" + std::to_string(Time::frameCount()));
    }
    Routine Inner() {
        log.push_back("inner");
        co_await WaitFrame();
        log.push_back("inner done@" + std::to_string(Time::frameCount()));
    }
    Routine Outer() {
        // Runs the inner routine and goes on in the same frame in which it ends, with no extra
        // frame lost between the two.
        co_await Inner();
        log.push_back("outer resumed@" + std::to_string(Time::frameCount()));
        co_await WaitEndOfFrame();
        log.push_back("end of frame");
    }
};

TEST_F(SceneTest, RoutineWaitingOneSecondResumesOnTheFirstFramePastIt) {
    auto* host = GameObject::Create("h")->AddComponent<RoutineHost>();
    world.Step();  // frame 1 at 0.02 s
    host->StartCoroutine(host->WaitOneSecond());
    world.RunFrames(49);  // frame 50 at 1.00 s: not yet 1 s after 0.02 s
    // "begin@1" was logged by StartCoroutine itself: a routine runs at once up to its first wait,
    // still in frame 1.
    EXPECT_EQ(host->log, (std::vector<std::string>{"begin@1"}));
    world.Step();  // frame 51 at 1.02 s
    EXPECT_EQ(host->log, (std::vector<std::string>{"begin@1", "end@51"}));
    EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(SceneTest, TimeScaleSlowsScaledWaitsButNotRealOnes) {
    struct Host : Component {
        int64_t scaledDone = -1, realDone = -1;
        Routine Scaled() {
            co_await WaitSeconds(0.1f);
            scaledDone = Time::frameCount();
        }
        Routine Real() {
            co_await WaitRealSeconds(0.1f);
            realDone = Time::frameCount();
        }
    };
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    // At half speed a frame of 0.02 s counts as 0.01 s of scaled time. The real wait of 0.1 s thus
    // takes 0.1 / 0.02 = 5 frames and the scaled one 0.1 / 0.01 = 10.
    world.SetTimeScale(0.5f);
    host->StartCoroutine(host->Scaled());
    host->StartCoroutine(host->Real());
    world.RunFrames(20);
    EXPECT_EQ(host->realDone, 5);
    EXPECT_EQ(host->scaledDone, 10);
    EXPECT_FLOAT_EQ(world.deltaTime(), 0.01f);
    EXPECT_FLOAT_EQ(world.unscaledDeltaTime(), 0.02f);
}

TEST_F(SceneTest, RoutinesStopWhenTheirObjectIsDisabledOrDestroyed) {
    GameObject* a = GameObject::Create("a");
    auto* host = a->AddComponent<RoutineHost>();
    host->StartCoroutine(host->WaitOneSecond());
    world.RunFrames(10);
    // The routine is dropped by this call itself, with no Step needed. Switching the object on
    // again does not bring it back, though the 100 frames that follow are twice its wait.
    a->SetActive(false);
    EXPECT_EQ(world.routineCount(), 0u);
    a->SetActive(true);
    world.RunFrames(100);
    EXPECT_EQ(host->log, (std::vector<std::string>{"begin@0"})) << "a stopped routine never resumes";

    // Disabling only the component keeps its routines, as the engine does.
    host->StartCoroutine(host->WaitOneSecond());
    host->SetEnabled(false);
    // Started in frame 110, at 2.20 s, the wait is over at 3.20 s, which is frame 160. The run
    // goes to frame 161.
    world.RunFrames(51);
    EXPECT_EQ(host->log.back(), "end@160");

    host->StartCoroutine(host->WaitOneSecond());
    Destroy(a);
    world.Step();
    EXPECT_EQ(world.routineCount(), 0u);
    EXPECT_FALSE(host->StartCoroutine(Routine()).IsRunning());
}

TEST_F(SceneTest, NestedRoutinesConditionsAndStopping) {
    auto* host = GameObject::Create("h")->AddComponent<RoutineHost>();
    host->StartCoroutine(host->Outer());
    EXPECT_EQ(host->log, (std::vector<std::string>{"inner"})) << "runs at once up to its first wait";
    world.Step();
    EXPECT_EQ(host->log,
              (std::vector<std::string>{"inner", "inner done@1", "outer resumed@1", "end of frame"}));

    bool flag = false;
    int resumedAt = -1;
    // The coroutine reads its captures through the lambda object, so the lambda needs a name and
    // must outlive the routine; one written in place as a temporary would be gone at the first
    // resume.
    auto waiter = [&]() -> Routine {
        co_await WaitUntil([&] { return flag; });
        resumedAt = static_cast<int>(Time::frameCount());
    };
    RoutineHandle h = host->StartCoroutine(waiter());
    // These are frames 2 to 4, with the condition false in each. The flag is set after them, so
    // the routine goes on in frame 5.
    world.RunFrames(3);
    EXPECT_TRUE(h.IsRunning());
    flag = true;
    world.Step();
    EXPECT_EQ(resumedAt, 5);
    EXPECT_FALSE(h.IsRunning());

    // Waiting for another routine, then stopping it from outside.
    flag = false;
    // With the flag false again this routine never ends by itself, so only stopping it can release
    // the follower.
    RoutineHandle blocker = host->StartCoroutine(waiter());
    bool after = false;
    auto follower = [&]() -> Routine {
        co_await blocker;
        after = true;
    };
    host->StartCoroutine(follower());
    world.RunFrames(2);
    EXPECT_FALSE(after);
    // Being stopped counts as being over for a routine that waits on this one; otherwise the
    // follower would hang for good.
    host->StopCoroutine(blocker);
    world.Step();
    EXPECT_TRUE(after);

    struct Op {
        bool done = false;
    };
    auto op = std::make_shared<Op>();
    bool opSeen = false;
    auto opWaiter = [&]() -> Routine {
        co_await WaitDone(op);
        opSeen = true;
    };
    host->StartCoroutine(opWaiter());
    world.Step();
    op->done = true;
    world.Step();
    EXPECT_TRUE(opSeen);
}

TEST_F(SceneTest, ARoutineCanDeactivateItsOwnObject) {
    struct SelfStopper : Component {
        bool afterward = false;
        Routine Run() {
            co_await WaitFrame();
            gameObject()->SetActive(false);
            // The routine is still running when it switches its object off, so it cannot be torn
            // down before it gets to this wait. From here it is not resumed.
            co_await WaitFrame();
            afterward = true;
        }
    };
    auto* s = GameObject::Create("s")->AddComponent<SelfStopper>();
    s->StartCoroutine(s->Run());
    world.RunFrames(3);
    EXPECT_FALSE(s->afterward);
    EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(SceneTest, DelayedCallsRunOnceWhenDueAndCanBeCancelled) {
    auto* host = GameObject::Create("h")->AddComponent<RoutineHost>();
    int ran = 0, cancelled = 0, owned = 0;
    // Due at 0.05 s. Frames end up at 0.02, 0.04 and 0.06 s, so it runs in the third.
    world.Delay(0.05f, [&] { ++ran; });
    const uint64_t id = world.Delay(0.05f, [&] { ++cancelled; });
    world.CancelDelay(id);
    // Invoke ties the call to the component, while World::Delay has no owner and returns an id to
    // cancel by.
    host->Invoke(0.0f, [&] { ++owned; });
    world.Step();
    EXPECT_EQ(owned, 1) << "a zero delay runs in the next frame";
    world.RunFrames(1);
    EXPECT_EQ(ran, 0);
    world.RunFrames(1);
    EXPECT_EQ(ran, 1);
    world.RunFrames(5);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(cancelled, 0);

    host->Invoke(0.02f, [&] { ++owned; });
    // Only the component is destroyed, not its object, and that alone drops the call. Three frames
    // are well past the 0.02 s it was waiting for.
    Destroy(host);
    world.RunFrames(3);
    EXPECT_EQ(owned, 1) << "a destroyed owner's calls are dropped";
}

TEST(RandomTest, SeededRangesAreRepeatableAndInBounds) {
    Random a(42), b(42);
    bool sawMin = false, sawMaxMinusOne = false;
    for (int i = 0; i < 2000; ++i) {
        // The whole number range leaves out its upper end: 3 to 7 gives 3, 4, 5 or 6. The flags
        // below make sure that both ends really come up.
        const int x = a.Range(3, 7);
        EXPECT_EQ(x, b.Range(3, 7));
        ASSERT_GE(x, 3);
        ASSERT_LT(x, 7);
        sawMin |= x == 3;
        sawMaxMinusOne |= x == 6;
        const float f = a.Range(-1.0f, 1.0f);
        // The result is not needed, but the draw is: it keeps b in step with a, so that the next
        // whole numbers still match.
        b.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawMin && sawMaxMinusOne);
    // An empty range gives its lower end back.
    EXPECT_EQ(a.Range(5, 5), 5);
    Random c(43);
    // Uses a new generator with the first seed, since a has moved on by now; other seeds must give
    // another first number.
    EXPECT_NE(Random(42).Range(0, 1 << 30), c.Range(0, 1 << 30));
}

}  // namespace
