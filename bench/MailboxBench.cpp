// A frame of the mailbox while its list is dragged, with 10 and with 500 mails: the rows are
// reused, so the cost must not grow with the mailbox (at most 1.5 times with 500). The empty
// world's frame is the machine's floor.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/Messenger.h"
#include "core/LocalData.h"
#include "core/Util.h"
#include "engine/io/Log.h"
#include "engine/scene/World.h"
#include "popups/MailPopup.h"
#include "popups/MailProcessData.h"
#include "ui/UIManager.h"

namespace {

constexpr int64_t kNow = 1710072000;
// Frames of one drag stroke each way, and the distance per frame (UI units).
constexpr int kStrokeFrames = 20;
constexpr float kStep = 26.0f;

struct Mailbox {
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    MailPopup* view = nullptr;

    explicit Mailbox(int mails) {
        engine::Log::SetLevel(engine::LogLevel::Off);
        Util::SetDeviceClockForTests([] { return kNow; });
        LocalData::Init();
        UIManager* ui = UIManager::GetInstance();
        world->RunFrames(1);
        ui->ShowPanel(UI_VIEW::MailPopup);
        WireList<P_CMail> list;
        for (int i = 0; i < mails; ++i) {
            P_CMail mail;
            mail.mail_id = "m" + std::to_string(i);
            mail.mail_type = i % 3 == 0 ? "LIFE" : "ITEM";
            mail.title = "Mail " + std::to_string(i);
            mail.mail_time = static_cast<int32_t>(kNow - i);
            // Every other mail counts down.
            mail.end_time = i % 2 == 0 ? static_cast<int32_t>(kNow + 3600 + i) : 0;
            mail.rewards = {{"RUBY", 5}};
            list.push_back(mail);
        }
        LocalData::mailProcessData->SetMailData(list);
        world->RunFrames(40);
        view = ui->GetpnlView<MailPopup>(UI_VIEW::MailPopup);
    }
    ~Mailbox() {
        world.reset();
        LocalData::Reset();
        Messenger::Cleanup();
        Util::ResetForTests();
    }
};

void BM_MailboxDragFrame(benchmark::State& state) {
    Mailbox box(static_cast<int>(state.range(0)));
    engine::ui::ScrollView* scroll = box.view ? box.view->scrollView.get() : nullptr;
    if (!scroll || box.view->Rows().empty()) {
        state.SkipWithError("the mailbox did not build its rows");
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        // Down one stroke, back up the next: the rows wrap both ways.
        const float direction = (frame / kStrokeFrames) % 2 == 0 ? 1.0f : -1.0f;
        scroll->MoveRelative(engine::Vector3(0.0f, direction * kStep, 0.0f));
        box.world->Step();
        ++frame;
    }
    state.counters["rows"] = static_cast<double>(box.view->Rows().size());
}
BENCHMARK(BM_MailboxDragFrame)->Arg(10)->Arg(500);

// The floor: a frame of an empty world.
void BM_EmptyWorldFrame(benchmark::State& state) {
    engine::World world;
    for (auto _ : state)
        world.Step();
}
BENCHMARK(BM_EmptyWorldFrame);

}  // namespace
