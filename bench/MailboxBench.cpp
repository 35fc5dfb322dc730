// A frame of the mailbox while its list is dragged, with 10 and with 500 mails: the rows are
// reused, so the cost must not grow with the mailbox (ratio_to_10 at most 1.5 with 500). The
// empty world's frame is the machine's floor.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/Messenger.h"
#include "bench/ListDragBench.h"
#include "core/LocalData.h"
#include "core/Util.h"
#include "engine/io/Log.h"
#include "engine/scene/World.h"
#include "popups/MailPopup.h"
#include "popups/MailProcessData.h"
#include "ui/UIManager.h"

namespace {

constexpr int64_t kNow = 1710072000;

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
    list_drag_bench::Run<Mailbox>(state, "the mailbox did not build its rows");
}
BENCHMARK(BM_MailboxDragFrame)->Arg(10)->Arg(500);

BENCHMARK(list_drag_bench::EmptyWorldFrame);

}  // namespace
