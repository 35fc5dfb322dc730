/*
 * Delivers the end of a game to its receivers: the finish report to the server connector, the
 * first clear to trace and attribution, and the result to the stage popup. The recording variant
 * stores each item first, then either answers from its script or passes the item on to forwardTo.
 * The return value of SendFinishGame tells the caller whether to wait for the reply callback.
 */
#include "board/StageResultReport.h"

#include "engine/scene/Trace.h"
#include "net/NetworkConnector.h"
#include "popups/StartPopup.h"
#include "shop/AppsFlyerManager.h"
#include "ui/UIManager.h"

StageResultReporter& StageResultReporter::Default() {
    // A function-local static: built on the first call, then shared by all callers, who must not
    // delete it.
    static NetworkStageResultReporter reporter;
    return reporter;
}

bool NetworkStageResultReporter::SendFinishGame(const StageFinishReport& report, ReplyCallback reply) {
    NetworkConnector* connector = NetworkConnector::GetInstance();
    // Without a connector the callback is dropped uncalled, so false is the caller's only signal.
    if (!connector) return false;
    connector->SendFinishGame(report.gameLog, report.stageNumber, report.score, report.stars, report.options,
                              std::move(reply));
    return true;
}

void NetworkStageResultReporter::SendFirstClear(const StageClearEvent& event) {
    // Traced ahead of the league check, so league clears still appear in the trace. The trace
    // carries the stage number, while the attribution call below takes the sequence.
    if (engine::Trace::Enabled())
        engine::Trace::Event("stage.firstclear", {{"stage", event.stageNumber},
                                                  {"score", event.score},
                                                  {"stars", event.stars},
                                                  {"continues", event.continueCount},
                                                  {"boostersUsed", event.boostersUsed},
                                                  {"boostersOwned", event.boostersOwned}});
    // The league's stages are not reported to the attribution service.
    if (event.championsLeague) return;
    AppsFlyerManager::GetInstance()->TrekkingFinishGame(event.stageSequence, event.score, event.stars,
                                                        event.continueCount, event.boostersUsed,
                                                        event.boostersOwned);
}

void NetworkStageResultReporter::ShowResult(const StageResultShow& show) {
    ShowStagePopup(show);
}

void NetworkStageResultReporter::ShowStagePopup(const StageResultShow& show) {
    UIManager* views = UIManager::PeekInstance();
    // With no view manager the request is silently ignored, for a result as well as a retry.
    if (!views) return;
    if (show.startMode) {
        // A retry: the stage popup in start mode, never as a league stage.
        auto* popup = views->GetpnlView<StartPopup>(UI_VIEW::StartPopup);
        if (!popup) return;
        // The popup gets its data before the panel is shown.
        popup->SetDatas(StartPopup::SubType::Start, show.stageNumber, false);
        views->ShowPanel(UI_VIEW::StartPopup);
        return;
    }
    StartPopup::ShowStageResult(show.success, show.stageNumber, show.championsMode, show.failedGoal);
}

bool RecordingStageResultReporter::SendFinishGame(const StageFinishReport& report, ReplyCallback reply) {
    reports.push_back(report);
    // With neither a script nor a forwardTo this yields false and the callback is never called.
    if (!scriptedReply) return forwardTo && forwardTo->SendFinishGame(report, std::move(reply));
    // The callback runs before this function returns, so the caller must be ready to handle the
    // reply while still inside its own call.
    if (reply) reply(scriptedReply->first, scriptedReply->second);
    return true;
}

void RecordingStageResultReporter::SendFirstClear(const StageClearEvent& event) {
    firstClears.push_back(event);
    // A scripted reply cuts off forwarding, so a scripted run stays away from the real reporter.
    if (forwardTo && !scriptedReply) forwardTo->SendFirstClear(event);
}

void RecordingStageResultReporter::ShowResult(const StageResultShow& show) {
    shows.push_back(show);
    if (forwardTo && !scriptedReply) forwardTo->ShowResult(show);
}
