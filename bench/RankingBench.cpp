// A frame of the ranking popup (view 51) while its list is dragged, with 10 and with 500 ranked
// players: the eight rows are reused, so the cost must not grow with the ranking (at most 1.5
// times with 500: ratio_to_10). The empty world's frame is the machine's floor.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "bench/ListDragBench.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/Util.h"
#include "engine/io/Log.h"
#include "engine/scene/World.h"
#include "social/FriendAndGlobalRankPopup.h"
#include "ui/UIManager.h"

namespace {

constexpr int64_t kNow = 1710072000;

struct Ranking {
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    FriendAndGlobalRankPopup* view = nullptr;

    explicit Ranking(int players) {
        engine::Log::SetLevel(engine::LogLevel::Off);
        Util::SetDeviceClockForTests([] { return kNow; });
        LocalData::Init();
        LocalData::playerData->InitAccount("G7", "", "");
        UIManager* ui = UIManager::GetInstance();
        world->RunFrames(1);
        ui->ShowPanel(UI_VIEW::FriendAndGlobalRankPopup);
        world->RunFrames(30);
        LocalData::ClearCommonRankData();
        for (int i = 0; i < players; ++i) {
            P_RankInfo row;
            row.user_id = "G" + std::to_string(1000 + i);
            row.playform = i % 2 == 0 ? "G" : "F";
            row.nickname = "Player " + std::to_string(i);
            row.head_stage = 815 - i % 700;
            row.league_stage = i % 5;
            LocalData::_commonRankList.push_back(row);
        }
        Messenger::Broadcast(MessengerEvent::RefreshFriendRankingList);
        world->RunFrames(10);
        view = ui->GetpnlView<FriendAndGlobalRankPopup>(UI_VIEW::FriendAndGlobalRankPopup);
    }
    ~Ranking() {
        world.reset();
        LocalData::ClearCommonRankData();
        LocalData::Reset();
        Messenger::Cleanup();
        Util::ResetForTests();
    }
};

void BM_RankingDragFrame(benchmark::State& state) {
    list_drag_bench::Run<Ranking>(state, "the ranking popup did not build its rows");
}
BENCHMARK(BM_RankingDragFrame)->Arg(10)->Arg(500);

BENCHMARK(list_drag_bench::EmptyWorldFrame);

}  // namespace
