/*
 * Checks when a singleton comes to life, which copy becomes the instance and how long it lasts.
 * Three kinds are covered: a component kept across scene loads, a component that goes with its
 * scene, and a plain object made on first use. The scene tests load a registered scene and then
 * ask GetInstance, which takes a copy already present or makes one. The last test looks up
 * components by the name of their object.
 */
#include <gtest/gtest.h>

#include "core/cCompDict.h"
#include "core/cSingletonDestroyObject.h"
#include "core/cSingletonNative.h"
#include "core/cSingletonObject.h"
#include "engine/scene/World.h"

namespace AssetBundles {
// Sits in a namespace so that the test can see the scope in the object's name: namespace and type
// joined by a dot.
class AssetBundleManager : public cSingletonObject<AssetBundleManager> {
public:
    int awakes = 0;
    void Awake() override {
        cSingletonObject<AssetBundleManager>::Awake();
        ++awakes;
    }
};
}  // namespace AssetBundles

class SceneBoundManager : public cSingletonDestroyObject<SceneBoundManager> {};

struct Title : engine::Component {
    int id = 0;
};

struct NativeThing {
    int value = 7;
};

namespace {

using AssetBundles::AssetBundleManager;
using engine::GameObject;
using engine::Ref;
using engine::World;

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.RegisterScene("Empty", [](engine::Scene&) {});
        world.RegisterScene("WithCopy", [](engine::Scene&) {
            GameObject::Create("copy")->AddComponent<AssetBundleManager>();
            GameObject::Create("scene manager")->AddComponent<SceneBoundManager>();
            GameObject::Create("second scene manager")->AddComponent<SceneBoundManager>();
        });
    }
    // Steps the world once after asking for the scene, so that a test looks at it after a full
    // frame.
    void Load(const char* scene) {
        world.LoadScene(scene);
        world.Step();
    }
    World world;
};

TEST_F(SingletonTest, PersistentManagerIsCreatedOnceNamedAfterItsTypeAndSurvivesLoads) {
    Load("Empty");
    AssetBundleManager* first = AssetBundleManager::GetInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "AssetBundles.AssetBundleManager");
    EXPECT_EQ(first->gameObject()->scene(), &world.persistentScene());
    EXPECT_EQ(first->awakes, 1) << "the creation hook runs inside the add";
    EXPECT_EQ(AssetBundleManager::GetInstance(), first);

    Load("WithCopy");
    EXPECT_EQ(world.FindObject("copy"), nullptr) << "the later copy destroyed its own object";
    EXPECT_EQ(AssetBundleManager::GetInstance(), first);
    Load("Empty");
    EXPECT_EQ(AssetBundleManager::GetInstance(), first);
    // One root object after three loads: no load left a second manager behind.
    EXPECT_EQ(world.persistentScene().rootCount(), 1u);
}

TEST_F(SingletonTest, SceneCopyOfAPersistentManagerIsFoundWhenNoneIsRegistered) {
    // Unlike the test above, nobody asks for the instance before the scene loads. The scene's own
    // copy is then taken and keeps its object name "copy".
    Load("WithCopy");
    AssetBundleManager* fromScene = AssetBundleManager::GetInstance();
    ASSERT_NE(fromScene, nullptr);
    EXPECT_EQ(fromScene->gameObject()->name(), "copy");
    Load("Empty");
    EXPECT_EQ(AssetBundleManager::GetInstance(), fromScene) << "kept across the load";
}

TEST_F(SingletonTest, SceneBoundManagerRegistersTheFirstCopyAndDiesWithItsScene) {
    Load("WithCopy");
    SceneBoundManager* first = SceneBoundManager::GetInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "scene manager");
    EXPECT_NE(world.FindObject("second scene manager"), nullptr) << "the second copy stays, unregistered";
    // A Ref turns false once its object is destroyed, which the plain pointer cannot tell.
    Ref<SceneBoundManager> old(first);

    Load("Empty");
    EXPECT_FALSE(old);
    // PeekInstance only looks. GetInstance at this point would make a new manager and hide that
    // the old one is gone.
    EXPECT_EQ(SceneBoundManager::PeekInstance(), nullptr);
    SceneBoundManager* fresh = SceneBoundManager::GetInstance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->gameObject()->name(), "SceneBoundManager");
    EXPECT_EQ(fresh->gameObject()->scene(), &world.activeScene());
}

TEST(SingletonNativeTest, MadeOnFirstUseAndKept) {
    // The instance is static and outlives a single test, so it is dropped first.
    cSingletonNative<NativeThing>::ResetForTests();
    NativeThing* a = cSingletonNative<NativeThing>::GetInstance();
    // 9 differs from the default 7, so reading it back proves that the second call gave the same
    // object.
    a->value = 9;
    EXPECT_EQ(cSingletonNative<NativeThing>::GetInstance()->value, 9);
}

TEST(CompDictTest, LaterCarrierOfANameWinsAndUnknownNamesGiveNull) {
    World world;
    GameObject* panel = GameObject::Create("Panel");
    GameObject* a = GameObject::Create("Title", panel);
    GameObject* box = GameObject::Create("Box", panel);
    // The second Title lies below an inactive object, so the lookup has to take in inactive
    // children too. It comes later than the first, hence id 2.
    box->SetActive(false);
    GameObject* b = GameObject::Create("Title", box);
    a->AddComponent<Title>()->id = 1;
    b->AddComponent<Title>()->id = 2;
    cCompDict<Title> dict(panel);
    ASSERT_NE(dict["Title"], nullptr);
    EXPECT_EQ(dict["Title"]->id, 2);
    EXPECT_EQ(dict["Missing"], nullptr);
}

}  // namespace
