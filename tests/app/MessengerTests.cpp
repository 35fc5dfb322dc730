/*
 * Checks how Messenger delivers named broadcasts: which argument lists match, what gets logged and
 * when a listener drops out. The listeners sit behind static calls and outlive a single test, so
 * the fixture resets them before and after each one. A listener is either a callable, removed by
 * the id that came back, or an owner with a member function, removed by naming the same pair. The
 * later tests tie listeners to engine objects, where disabling a component, destroying its object
 * or unloading a scene ends delivery. The last test sends nothing and only compares name
 * constants.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "engine/io/Log.h"
#include "engine/scene/World.h"

namespace {

using engine::GameObject;

// Collects the log lines of a test.
class LogCapture {
public:
    // The sink keeps a pointer to this object, so the capture must stay in place until its
    // destructor sets an empty sink. Lines below Warning are dropped, which lets a test count
    // exactly the complaints it caused.
    LogCapture() {
        engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
            if (level >= engine::LogLevel::Warning) lines.emplace_back(line);
        });
    }
    ~LogCapture() { engine::Log::SetSink({}); }
    std::vector<std::string> lines;
};

class MessengerTest : public ::testing::Test {
protected:
    void SetUp() override { Messenger::ResetForTests(); }
    void TearDown() override { Messenger::ResetForTests(); }
    engine::World world;
};

// A view that listens while it is enabled.
struct LifeView : engine::Component {
    int refreshes = 0;
    void OnEnable() override {
        Messenger::AddListener(MessengerEvent::RefreshLifeCount, this, &LifeView::Refresh);
    }
    void OnDisable() override {
        Messenger::RemoveListener(MessengerEvent::RefreshLifeCount, this, &LifeView::Refresh);
    }
    void Refresh() { ++refreshes; }
};

TEST_F(MessengerTest, BroadcastsCarryZeroToThreeTypedArguments) {
    int plain = 0;
    bool allowed = false;
    std::pair<int, int> progress;
    std::vector<std::string> texts;
    Messenger::AddListener(MessengerEvent::RefreshRubyAmount, [&] { ++plain; });
    Messenger::AddListener<bool>(MessengerEvent::StartShowAD, [&](bool value) { allowed = value; });
    Messenger::AddListener<int, int>(MessengerEvent::DownLoadProgressGuage, [&](int done, int all) {
        progress = {done, all};
    });
    // The first type is a const reference and the others are plain strings, yet one broadcast of
    // strings reaches them: const and reference do not make a list differ.
    Messenger::AddListener<const std::string&, std::string, std::string>(
        "ThreeTexts", [&](const std::string& a, std::string b, std::string c) {
            texts = {a, b, c};
        });

    Messenger::Broadcast(MessengerEvent::RefreshRubyAmount);
    Messenger::Broadcast(MessengerEvent::StartShowAD, true);
    Messenger::Broadcast(MessengerEvent::DownLoadProgressGuage, 3, 7);
    // Literals, views and strings all travel as std::string.
    Messenger::Broadcast("ThreeTexts", "a", std::string_view("b"), std::string("c"));

    EXPECT_EQ(plain, 1);
    EXPECT_TRUE(allowed);
    EXPECT_EQ(progress, std::pair(3, 7));
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(MessengerTest, NameWithoutListenersIsHarmless) {
    LogCapture log;
    Messenger::Broadcast(MessengerEvent::RefreshPriceTime);
    Messenger::Broadcast(MessengerEvent::SetBottomLog, "text");
    // No listener was added in this test, so 42 is an unknown id; removing it must be as silent as
    // a broadcast to nobody.
    Messenger::RemoveListener(MessengerEvent::RefreshPriceTime, 42);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(MessengerTest, MismatchedArgumentListsAreLoggedAndSkipped) {
    LogCapture log;
    // No broadcast here carries -1, so finding it unchanged proves that the listener was not
    // called.
    float progress = -1.0f;
    Messenger::AddListener<float>(MessengerEvent::SetBottomProgressBar,
                                  [&](float value) { progress = value; });

    // A broadcast with another list reaches nobody.
    Messenger::Broadcast(MessengerEvent::SetBottomProgressBar, 1);
    Messenger::Broadcast(MessengerEvent::SetBottomProgressBar);
    EXPECT_EQ(progress, -1.0f);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].find("SetBottomProgressBar"), std::string::npos);

    // A listener with another list is not added.
    EXPECT_EQ(Messenger::AddListener<int>(MessengerEvent::SetBottomProgressBar, [](int) {}), 0u);
    EXPECT_EQ(Messenger::ListenerCount(MessengerEvent::SetBottomProgressBar), 1u);
    EXPECT_EQ(log.lines.size(), 3u);

    // The explicit <float> turns the literal 1 into 1.0f before the lists are compared; without it
    // the same literal was sent as int and refused above.
    Messenger::Broadcast<float>(MessengerEvent::SetBottomProgressBar, 1);
    EXPECT_EQ(progress, 1.0f);
}

TEST_F(MessengerTest, RemovingTheLastListenerFreesTheName) {
    const auto id = Messenger::AddListener<int>("Name", [](int) {});
    Messenger::RemoveListener("Name", id);
    EXPECT_EQ(Messenger::ListenerCount("Name"), 0u);
    bool heard = false;
    // The name was first used with int. A bool list is accepted now because argument types are
    // bound to a name only while it has listeners.
    EXPECT_NE(Messenger::AddListener<bool>("Name", [&](bool) { heard = true; }), 0u);
    Messenger::Broadcast("Name", true);
    EXPECT_TRUE(heard);
}

TEST_F(MessengerTest, ListenersRemovedDuringABroadcastAreNotCalledAgain) {
    int first = 0, second = 0, late = 0;
    Messenger::ListenerId secondId = 0;
    // secondId is captured by reference because the second listener is registered after this one;
    // the lambda reads it only when a broadcast runs.
    Messenger::AddListener("N", [&] {
        ++first;
        Messenger::RemoveListener("N", secondId);
        Messenger::AddListener("N", [&] { ++late; });
    });
    secondId = Messenger::AddListener("N", [&] { ++second; });
    Messenger::Broadcast("N");
    // The first listener removes the second before its turn and adds a late one, which has to wait
    // for the next broadcast.
    EXPECT_EQ(std::tuple(first, second, late), std::tuple(1, 0, 0));
    Messenger::Broadcast("N");
    // The first runs again and the late one added in round one runs once. Round two adds another
    // late listener, which is again left out, so late is 1 and not 2.
    EXPECT_EQ(std::tuple(first, second, late), std::tuple(2, 0, 1));
}

TEST_F(MessengerTest, ViewsListenWhileEnabledAndDestroyedOwnersAreSkipped) {
    GameObject* object = GameObject::Create("Lobby");
    LifeView* view = object->AddComponent<LifeView>();
    Messenger::Broadcast(MessengerEvent::RefreshLifeCount);
    EXPECT_EQ(view->refreshes, 1);
    object->SetActive(false);
    Messenger::Broadcast(MessengerEvent::RefreshLifeCount);
    EXPECT_EQ(view->refreshes, 1);
    object->SetActive(true);
    Messenger::Broadcast(MessengerEvent::RefreshLifeCount);
    EXPECT_EQ(view->refreshes, 2);

    // An owner that never removed itself is skipped once it is gone.
    struct Forgetful : engine::Component {
        int* calls = nullptr;
        void Hear() { ++*calls; }
    };
    int calls = 0;
    GameObject* other = GameObject::Create("Other");
    Forgetful* forgetful = other->AddComponent<Forgetful>();
    forgetful->calls = &calls;
    Messenger::AddListener(MessengerEvent::RefreshLifeCount, forgetful, &Forgetful::Hear);
    Messenger::Broadcast(MessengerEvent::RefreshLifeCount);
    engine::DestroyImmediate(other);
    Messenger::Broadcast(MessengerEvent::RefreshLifeCount);
    EXPECT_EQ(calls, 1);
    // Two were registered, the view and the forgotten owner; only the view is left.
    EXPECT_EQ(Messenger::ListenerCount(MessengerEvent::RefreshLifeCount), 1u);
}

TEST_F(MessengerTest, SceneUnloadForgetsEveryListener) {
    LifeView* lobbyView = nullptr;
    world.RegisterScene("Lobby", [&](engine::Scene&) {
        lobbyView = GameObject::Create("LobbyScene")->AddComponent<LifeView>();
    });
    world.RegisterScene("InGame", [](engine::Scene&) {});
    world.LoadScene("Lobby");
    world.Step();
    ASSERT_NE(lobbyView, nullptr);

    // A listener on an object kept across loads is forgotten too.
    GameObject* keeper = GameObject::Create("Keeper");
    engine::DontDestroyOnLoad(keeper);
    LifeView* kept = keeper->AddComponent<LifeView>();
    int plain = 0;
    Messenger::AddListener(MessengerEvent::RefreshRubyAmount, [&] { ++plain; });
    EXPECT_EQ(Messenger::ListenerCount(MessengerEvent::RefreshLifeCount), 2u);

    world.LoadScene("InGame");
    world.Step();
    Messenger::Broadcast(MessengerEvent::RefreshLifeCount);
    Messenger::Broadcast(MessengerEvent::RefreshRubyAmount);
    // The view is alive and enabled, so zero shows that the unload dropped its registration, not
    // that the object went away.
    EXPECT_EQ(kept->refreshes, 0);
    EXPECT_EQ(plain, 0);
    EXPECT_EQ(Messenger::ListenerCount(MessengerEvent::RefreshLifeCount), 0u);

    // It hears again once it registers again, as a view does when enabled.
    keeper->SetActive(false);
    keeper->SetActive(true);
    Messenger::Broadcast(MessengerEvent::RefreshLifeCount);
    EXPECT_EQ(kept->refreshes, 1);

    // The next unload clears again: the helper stays across loads.
    world.LoadScene("Lobby");
    world.Step();
    EXPECT_EQ(Messenger::ListenerCount(MessengerEvent::RefreshLifeCount), 1u) << "only the new lobby view";
}

TEST(MessengerEventTest, BusNamesKeepTheirOwnSpelling) {
    // The literals are written out because a constant and its bus name can differ:
    // DownLoadProgressGuage travels as "SendConnectProgressbar". Correcting a spelling would
    // change the name on the bus.
    EXPECT_EQ(MessengerEvent::RefreshOrangeAmount, "RefreshOrangeAmout");
    EXPECT_EQ(MessengerEvent::RefreshMessageCount, "RefrshMessageCount");
    EXPECT_EQ(MessengerEvent::RefreshFriendCheckAll, "RefrshFriendCheckAll");
    EXPECT_EQ(MessengerEvent::RefreshPrice, "RefreshPriceData");
    EXPECT_EQ(MessengerEvent::DownLoadProgressGuage, "SendConnectProgressbar");
    EXPECT_EQ(MessengerEvent::ShowTip, "ShowToolTipRemain");
    // Starting at i + 1 compares each pair once and no name with itself. Two equal names would
    // bring one constant's broadcasts to the other's listeners.
    for (size_t i = 0; i < MessengerEvent::All.size(); ++i)
        for (size_t j = i + 1; j < MessengerEvent::All.size(); ++j)
            EXPECT_NE(MessengerEvent::All[i], MessengerEvent::All[j]) << "two constants share a name";
}

}  // namespace
