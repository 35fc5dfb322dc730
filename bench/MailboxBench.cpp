// A frame of the mailbox while its list is dragged, with 10 and with 500 mails: the rows are
// reused, so the cost must not grow with the mailbox (ratio_to_10 at most 1.5 with 500). The
// empty world's frame is the machine's floor.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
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

// CPU seconds of this process so far.
double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// One frame of the drag: down one stroke, back up the next, so the rows wrap both ways.
void DragFrame(Mailbox& box, engine::ui::ScrollView& scroll, int& frame) {
    const float direction = (frame / kStrokeFrames) % 2 == 0 ? 1.0f : -1.0f;
    scroll.MoveRelative(engine::Vector3(0.0f, direction * kStep, 0.0f));
    box.world->Step();
    ++frame;
}

engine::ui::ScrollView* ScrollOf(const Mailbox& box) {
    engine::ui::ScrollView* scroll = box.view ? box.view->scrollView.get() : nullptr;
    return scroll && !box.view->Rows().empty() ? scroll : nullptr;
}

// The frames with range(0) mails; past 10 mails also ratio_to_10, its CPU per frame against as
// many frames of a 10-mail mailbox measured right after it (one mailbox at a time).
void BM_MailboxDragFrame(benchmark::State& state) {
    const int mails = static_cast<int>(state.range(0));
    double cpuPerFrame = 0.0;
    {
        Mailbox box(mails);
        engine::ui::ScrollView* scroll = ScrollOf(box);
        if (!scroll) {
            state.SkipWithError("the mailbox did not build its rows");
            return;
        }
        int frame = 0;
        const double start = ProcessCpuSeconds();
        for (auto _ : state)
            DragFrame(box, *scroll, frame);
        cpuPerFrame =
            (ProcessCpuSeconds() - start) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
        state.counters["rows"] = static_cast<double>(box.view->Rows().size());
    }
    state.counters["cpu_us_per_frame"] = cpuPerFrame * 1e6;
    if (mails <= 10) return;
    Mailbox reference(10);
    engine::ui::ScrollView* scroll = ScrollOf(reference);
    if (!scroll) return;
    int frame = 0;
    const double start = ProcessCpuSeconds();
    for (int64_t i = 0; i < static_cast<int64_t>(state.iterations()); ++i)
        DragFrame(reference, *scroll, frame);
    const double referencePerFrame =
        (ProcessCpuSeconds() - start) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["ref10_cpu_us_per_frame"] = referencePerFrame * 1e6;
    state.counters["ratio_to_10"] = referencePerFrame > 0.0 ? cpuPerFrame / referencePerFrame : 0.0;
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
