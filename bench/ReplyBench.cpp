// Applying a large login reply to the client state.
//
// The reply is a ToC_INIT as the server sends it (JSON text) with 200 stage rows, 100 mails,
// 50 friends and 20 server events, over a stage list of 20 chapters. Each iteration applies it
// to the same client state, as a second login would:
// - BM_ApplyInitReply: LocalData::ApplyReply, the whole chain of the request layer: the common
//   handler (the shared reply fields) and the login-reply parser. Its time per iteration is the
//   time per reply; the counter "replies" gives replies per second.
// - BM_CommonHandlerOnly and BM_InitParserOnly: its two halves (the parser on a record read once).
// The data folder is a temporary one, removed at the end.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "content/PatchSystemManager.h"
#include "core/LocalData.h"
#include "core/StageData.h"
#include "core/StageDataManager.h"
#include "engine/io/Folders.h"
#include "engine/io/Log.h"
#include "engine/scene/World.h"
#include "net/Packets.h"

namespace {

// Each value is a constant or derived from a loop index, so every call returns the same text and
// the three benchmarks measure the same input.
std::string LargeInitReply() {
    ToC_INIT reply;
    reply.server_time = 1700000000;
    reply.orange = 1200;
    reply.ruby = {{"ruby", 340}, {"free", 40}};
    reply.life = {{"life", 3}, {"next_time", 1200}};
    reply.item_data = {{"B_01_HAMMER", 3}, {"B_05_SHUFFLE", 1}, {"S_01_LADYBUG", 2}};
    reply.new_mail_count = 12;
    reply.head_stage = 1401;
    reply.max_area = 20;
    for (int i = 0; i < 200; ++i) {
        // Numbers run through 15 stages a chapter: i = 0 gives 101, i = 14 gives 115, i = 15 gives
        // 201 and i = 199 gives 1405. No number repeats, so the map really ends up with 200 rows.
        const int stage = (i / 15 + 1) * 100 + i % 15 + 1;
        reply.stage_info["s" + std::to_string(stage)] = P_StageInfo{1000 + i * 7, i % 3 + 1};
    }
    WireList<P_CMail> mails;
    for (int i = 0; i < 100; ++i) {
        P_CMail mail;
        mail.mail_id = "mail-" + std::to_string(i);
        mail.mail_type = i % 2 ? "LIFE" : "ITEM";
        mail.title = "1201";
        mail.message = "1202";
        // Wraps at 50 so that each sender is a key of friends_info below, with two mails apiece:
        // mails 3 and 53 both come from friend-3.
        mail.sender_id = "friend-" + std::to_string(i % 50);
        // Even the last mail (i = 99) is stamped before the reply's server_time, and every
        // end_time lies after it, so by the reply's own clock no mail has ended.
        mail.mail_time = 1699990000 + i;
        mail.end_time = 1700600000 + i;
        mail.rewards = {{"RUBY", 1 + i % 5}};
        mails.push_back(mail);
    }
    reply.mail_list = mails;
    for (int i = 0; i < 50; ++i)
        reply.friends_info["friend-" + std::to_string(i)] = P_FriendInfo{100 + i, 0, i * 3, 3600, 1699990000};
    const char* codes[] = {"EVENT_STAGE",
                           "STAR_REWARDS",
                           "TOURNAMENT",
                           "LEAGUE",
                           "OPTION_SETTING",
                           "THREE_SUPPORT",
                           "NOTICE_BOARD",
                           "STAGE_CLEAR_REWARDS",
                           "AD_CONFIG",
                           "PIGGY_BANK",
                           "BTN_CONFIG",
                           "EVT_SKIN",
                           "FACEBOOK_SHARE_REWARD",
                           "GIFT",
                           "FIRST_PACKAGE",
                           "TIMED_STAGE_REWARD",
                           "GIFT_2",
                           "GIFT_3",
                           "GIFT_4",
                           "GIFT_5"};
    WireList<P_EventInfo> events;
    // Every code gets the same ten add_info entries, whether or not its handling reads them, so
    // the events differ only in event_code.
    for (const char* code : codes) {
        P_EventInfo event;
        event.event_code = code;
        event.add_info = {{"PREIOD", "2023-11-01 00:00:00~2023-12-01 00:00:00"},
                          {"STAGE1", "100001"},
                          {"REQ_STAR", "30"},
                          {"PROB_ON_0", "5"},
                          {"REWARD_ON_0", "RUBY:5"},
                          {"P15", "RUBY:5:B_01_HAMMER:1"},
                          {"P30", "RUBY:10"},
                          {"FREWARD1", "RUBY:10:70"},
                          {"N1", "EVT_CODE:n1,NOTI_ORDER:1"},
                          {"BTN_MAIL", "5"}};
        events.push_back(event);
    }
    reply.event_info = events;
    return SerializeReply(reply);
}

// Create one before applying a reply and keep it alive for the whole loop: replies go into global
// state, which the constructor sets up and the destructor clears.
class ClientState {
public:
    ClientState() {
        // The process id keeps simultaneous runs apart. Benchmarks within one process share the
        // path, one after another, each starting once the previous destructor has removed it.
        folder_ = std::filesystem::temp_directory_path() / ("reply-bench-" + std::to_string(::getpid()));
        // Comes before LocalData::Init so that any file access from there on uses the temporary
        // folder.
        engine::io::Folders::SetPersistent(folder_);
        engine::Log::SetLevel(engine::LogLevel::Error);
        LocalData::Init();
        StageDataManager* stages = StageDataManager::GetInstance();
        // Counts on across chapters while the stage number restarts: the first entry is (0, 101),
        // and 201 takes the value right after chapter 1's last stage.
        int sequence = 0;
        for (int chapter = 1; chapter <= 20; ++chapter)
            for (int n = 1; n <= StageDataManager::cStagesPerChapter; ++n)
                stages->stageDataList.push_back(std::make_unique<StageData>(sequence++, chapter * 100 + n));
        PatchSystemManager::GetInstance()->SaveAllStageDownload();
    }
    // LocalData is reset while the folder is still redirected, and the folder is deleted last. The
    // error_code overload matters because an exception leaving a destructor would end the program;
    // a failed removal just leaves the folder behind.
    ~ClientState() {
        LocalData::Reset();
        engine::io::Folders::Reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

private:
    // Built before the constructor body and destroyed after the destructor body, so a world exists
    // during both LocalData::Init and LocalData::Reset.
    engine::World world_;
    std::filesystem::path folder_;
};

// Only the first iteration meets a fresh state; later ones apply the reply over what the previous
// one left.
void BM_ApplyInitReply(benchmark::State& state) {
    ClientState client;
    const std::string reply = LargeInitReply();
    for (auto _ : state)
        benchmark::DoNotOptimize(LocalData::ApplyReply("ToC_INIT", reply));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(reply.size()));
    // kIsRate divides the count by the run's time: 2,000 iterations in 0.5 s show as 4,000.
    state.counters["replies"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["reply_bytes"] = static_cast<double>(reply.size());
}
BENCHMARK(BM_ApplyInitReply)->Unit(benchmark::kMicrosecond);

// This half is handed the raw text, while the parser half gets a record already read, so the two
// times need not add up to the whole chain's.
void BM_CommonHandlerOnly(benchmark::State& state) {
    ClientState client;
    const std::string reply = LargeInitReply();
    for (auto _ : state)
        benchmark::DoNotOptimize(LocalData::ApplyCommonReply("ToC_INIT", reply));
    state.counters["replies"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CommonHandlerOnly)->Unit(benchmark::kMicrosecond);

void BM_InitParserOnly(benchmark::State& state) {
    ClientState client;
    const std::string text = LargeInitReply();
    ToC_INIT reply;
    // Reading the text into the record stays outside the timed loop, and every iteration reuses
    // that record.
    ParseReply(text, reply);
    for (auto _ : state)
        LocalData::ParseInitPacket(reply, text);
    state.counters["replies"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InitParserOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
