// The ad service's door: the music around an ad, when a rewarded video's end counts as watched,
// one load at a time with retries, and the interstitials used once.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/Settings.h"
#include "engine/services/Ads.h"
#include "engine/services/FakeAds.h"
#include "fx/SoundManager.h"
#include "shop/ADManager.h"
#include "tests/ui/PopupTestSupport.h"

namespace {

using engine::services::AdSlot;

// Runs ADManager against a FakeAds that stands in for the ad service: tests raise its rewarded and
// closed events by hand and step frames to let the manager's half-second waits pass. Half a second
// is 25 frames here.
class ADManagerTest : public PopupWorldTest {
protected:
    void SetUp() override {
        PopupWorldTest::SetUp();
        // The fake has to be current before the manager starts, because that start sends it the
        // first loads. Ads takes ownership, so the raw pointer kept in ads is good only until
        // TearDown replaces the service.
        auto fake = std::make_unique<engine::services::FakeAds>();
        ads = fake.get();
        engine::services::Ads::SetCurrent(std::move(fake));
        SoundManager::GetInstance();
        SoundManager::PlayBGM(BGMState::bgm_main, true, BGMState::None);
        ADManager::GetInstance();
        // Two frames let the manager start; the trace is then emptied so that the theme started
        // above doesn't count among a test's music events.
        world.RunFrames(2);
        trace.Forget();
    }
    void TearDown() override {
        // The global settings outlive the test, so a network set by one test is cleared for the
        // next.
        engine::io::Settings::Global().Set("ads", nlohmann::json::object());
        engine::services::Ads::SetCurrent(nullptr);
        PopupWorldTest::TearDown();
    }
    // Shows the loaded video; the outcome lands in `result` when the callback comes.
    void ShowVideo() {
        // Marks the video as loaded directly, so a show needn't wait for another load. Clearing
        // result keeps an earlier outcome from passing for this one.
        ads->loaded.insert(AdSlot::Rewarded);
        result.reset();
        ADManager::RewardADShow([this](bool rewarded, const std::string& network) {
            result = std::make_pair(rewarded, network);
            resultFrame = engine::Time::frameCount();
        });
    }
    bool MusicPlaying() {
        engine::audio::AudioSource* bgm = SoundManager::GetInstance()->bgmSourceNow();
        return bgm && bgm->isPlaying();
    }

    engine::services::FakeAds* ads = nullptr;
    std::optional<std::pair<bool, std::string>> result;
    int64_t resultFrame = -1;
};

TEST_F(ADManagerTest, TheStartLoadsTheVideoAndTheTitleInterstitial) {
    EXPECT_EQ(ads->script.Count("Load"), 2);
    EXPECT_TRUE(ads->IsLoaded(AdSlot::Rewarded));
    EXPECT_TRUE(ADManager::IsInterADLoad(ADType::START_AD_TITLE));
    EXPECT_FALSE(ADManager::IsInterADLoad(ADType::CLEAR_AD_INGAME));
    // Loaded or loading: no second ask.
    ADManager::RewardADLoad();
    EXPECT_EQ(ads->script.Count("Load"), 2);
}

// The music stops at the show and the main theme starts 0.5 s after the close; a reward event
// counts when it comes within that half second, not after it.
TEST_F(ADManagerTest, ARewardCountsWithinHalfASecondOfTheClose) {
    struct Case {
        const char* name;
        int rewardAfterFrames;  // frames after the close; -1: never
        bool rewarded;
    };
    // The outcome is settled 25 frames after the close, so a reward at frame 20 counts and one at
    // frame 30 doesn't. The order of the cases matters too: "never" follows "too late", so a late
    // reward carried over into the next show would fail it.
    for (const Case& c : {Case{"before the close", 0, true}, Case{"within the half second", 20, true},
                          Case{"too late", 30, false}, Case{"never", -1, false}}) {
        SCOPED_TRACE(c.name);
        ShowVideo();
        EXPECT_FALSE(MusicPlaying());
        const int64_t closed = engine::Time::frameCount();
        if (c.rewardAfterFrames == 0) ads->listener.rewarded(AdSlot::Rewarded);
        ads->listener.closed(AdSlot::Rewarded, "test-network");
        for (int frame = 1; frame <= 40; ++frame) {
            if (frame == c.rewardAfterFrames) ads->listener.rewarded(AdSlot::Rewarded);
            world.RunFrames(1);
        }
        ASSERT_TRUE(result);
        EXPECT_EQ(result->first, c.rewarded);
        EXPECT_EQ(result->second, "test-network");
        EXPECT_EQ(resultFrame - closed, 25);
        const std::vector<nlohmann::json> music = Events("bgm");
        ASSERT_FALSE(music.empty());
        EXPECT_EQ(music.back()["name"], "bgm_main");
        EXPECT_EQ(music.back()["f"].get<int64_t>() - closed, 25);
        EXPECT_TRUE(MusicPlaying());
        trace.Forget();
    }
}

TEST_F(ADManagerTest, TheImmediateRewardNetworkCountsAtTheCloseWithoutTheRewardEvent) {
    engine::io::Settings::Global().Set("ads", {{"immediateRewardNetwork", "instant-net"}});
    ShowVideo();
    const int64_t closed = engine::Time::frameCount();
    ads->listener.closed(AdSlot::Rewarded, "instant-net");
    // No frame has run since the close, so the callback must come from within the closed call
    // itself.
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, std::make_pair(true, std::string("instant-net")));
    EXPECT_EQ(resultFrame, closed);
    world.RunFrames(30);
    EXPECT_EQ(Events("bgm").back()["name"], "bgm_main");
}

TEST_F(ADManagerTest, AFailedLoadIsAskedAgainEveryHalfSecond) {
    // With the video still loaded, RewardADLoad() would not ask at all.
    ads->loaded.clear();
    // The start's two loads are already counted, so the asks here are numbers 3, 4 and 5. The
    // first two are scripted to fail and the third gets the fake's default answer. At 25 frames
    // apart they fall within frames 1, 30 and 60.
    for (int i = 0; i < 2; ++i)
        ads->script.Script("Load", engine::services::ScriptedReply::Fail("no fill"));
    ADManager::RewardADLoad();
    world.RunFrames(1);
    EXPECT_EQ(ads->script.Count("Load"), 3);
    world.RunFrames(29);
    EXPECT_EQ(ads->script.Count("Load"), 4);
    world.RunFrames(30);
    EXPECT_EQ(ads->script.Count("Load"), 5);
    EXPECT_TRUE(ads->IsLoaded(AdSlot::Rewarded)) << "the third ask is answered";
    world.RunFrames(60);
    EXPECT_EQ(ads->script.Count("Load"), 5);
}

TEST_F(ADManagerTest, AnInterstitialEndsOnceWithItsNetworkAndIsNotLoadedAgain) {
    int ends = 0;
    std::string network;
    ADManager::InterstitialADShow(ADType::START_AD_TITLE, [&](const std::string& name) {
        ++ends;
        network = name;
    });
    EXPECT_FALSE(MusicPlaying());
    EXPECT_EQ(ADManager::GetInstance()->curInterADType, ADType::START_AD_TITLE);
    ads->listener.closed(AdSlot::TitleInterstitial, "inter-net");
    ads->listener.closed(AdSlot::TitleInterstitial, "inter-net");
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(network, "inter-net");
    world.RunFrames(30);
    EXPECT_EQ(ADManager::GetInstance()->curInterADType, ADType::NONE);
    EXPECT_FALSE(ADManager::IsInterADLoad(ADType::START_AD_TITLE));
    EXPECT_TRUE(MusicPlaying());

    // Nothing loaded: the caller goes on at once, without a network.
    ADManager::InterstitialADShow(ADType::CLEAR_AD_INGAME, [&](const std::string& name) {
        ++ends;
        network = name;
    });
    EXPECT_EQ(ends, 2);
    // The name still held "inter-net" from the first show, so this proves that the callback passed
    // an empty one.
    EXPECT_EQ(network, "");
}

}  // namespace
