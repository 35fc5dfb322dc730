/*
 * Lets the popup tool show the two stage-finish views from JSON data. Each preparer first starts
 * the stage through StartStage, then has UIManager show the view, and opens the popup last. That
 * order matters because the stage controller supplies defaults such as the goal kind. A failure at
 * any step ends the preparer with false and leaves its reason in `error`.
 */
#include "app/IngamePopupPreparers.h"

#include "app/PopupTool.h"
#include "board/StageManager.h"
#include "core/StageDataManager.h"
#include "ingame_ui/IngameFinishFailedPopup.h"
#include "ingame_ui/IngameFinishSuccessPopup.h"
#include "ui/UIManager.h"

namespace {

using json = nlohmann::json;

// An integer field within [low, high]: its value, `fallback` when absent, nullopt with the
// reason when it is not such a number.
std::optional<int> IntField(const json& data, const char* key, int low, int high, int fallback,
                            std::string& error) {
    // The fallback is returned without a range check, so a caller can pass a value outside the
    // range to mean "absent".
    const auto it = data.find(key);
    if (it == data.end()) return fallback;
    // The type is tested before the value is read, so 7.0 or "7" is refused. Comparing as 64 bits
    // comes before the narrowing to int: 4294967397 is out of range here, where a 32-bit cast
    // would turn it into 101.
    if (!it->is_number_integer() || it->get<int64_t>() < low || it->get<int64_t>() > high) {
        error = std::string("\"") + key + "\" must be a whole number from " + std::to_string(low) + " to " +
                std::to_string(high);
        return std::nullopt;
    }
    return it->get<int>();
}

template <class View>
View* ShowView(UI_VIEW view, std::string& error) {
    UIManager* views = UIManager::GetInstance();
    // The cast gives null both when no panel was made and when the panel is of another type;
    // either way the caller gets the error.
    auto* shown = dynamic_cast<View*>(views->ShowPanel(view));
    if (!shown) error = std::string("this build cannot make the view ") + std::string(UiViewName(view));
    return shown;
}

bool PrepareFinishSuccess(const json& data, std::string& error) {
    // This tests whether the optional holds a value, not the number in it: 0 (no stage given) goes
    // on to show the popup.
    if (!IngamePopupPreparers::StartStage(data, error)) return false;
    auto* popup = ShowView<IngameFinishSuccessPopup>(UI_VIEW::IngameFinishSuccessPopup, error);
    if (!popup) return false;
    popup->OpenFinishSuccessPopup();
    return true;
}

bool PrepareFinishFailed(const json& data, std::string& error) {
    if (!IngamePopupPreparers::StartStage(data, error)) return false;
    const StageManager* manager = StageManager::GetInstance();
    // The default is the finish type of the stage just started, so this must follow StartStage.
    const std::optional<int> goal =
        IntField(data, "goal", 0, 7, static_cast<int>(manager->GetStageInfo().GetFinishType()), error);
    if (!goal) return false;
    // Checked before the view is shown, so malformed text leaves no popup open.
    const auto mission = data.find("mission");
    if (mission != data.end() && !mission->is_string()) {
        error = "\"mission\" must be text";
        return false;
    }
    auto* popup = ShowView<IngameFinishFailedPopup>(UI_VIEW::IngameFinishFailedPopup, error);
    if (!popup) return false;
    const Clear1Tag kind = static_cast<Clear1Tag>(*goal);
    if (mission != data.end())
        popup->OpenFinishFailedPopup(kind, mission->get<std::string>());
    else
        popup->OpenFinishFailedPopup(kind);
    return true;
}

}  // namespace

namespace IngamePopupPreparers {

std::optional<int> StartStage(const json& data, std::string& error) {
    // Both fields are read before either is judged; if both are bad, the score's reason is the one
    // reported. The fallback 0 is below the lowest stage, 101, so it can only mean that "stage" is
    // absent.
    const std::optional<int> stage = IntField(data, "stage", 101, 99999, 0, error);
    const std::optional<int> score = IntField(data, "score", 0, 100000000, 0, error);
    if (!stage || !score) return std::nullopt;
    // A score without a stage is still checked for range, but is added to nothing.
    if (*stage == 0) return 0;
    const StageDataManager* stages = StageDataManager::PeekInstance();
    if (!stages || !stages->GetStageDataByStageNum(*stage)) {
        error = "stage " + std::to_string(*stage) + " is not in the stage data file";
        return std::nullopt;
    }
    StageManager* manager = StageManager::GetInstance();
    // The start call below is given no stage number, so the stage is saved first.
    manager->SaveStageNum(*stage, stages->GetStageIndexBySequenceNum(*stage));
    manager->AfterSendStartGame(true, {}, 0, 0);
    if (*score > 0) manager->GetStageState().AddScore(*score);
    return stage;
}

void Register() {
    PopupTool::RegisterPreparer(UI_VIEW::IngameFinishSuccessPopup, &PrepareFinishSuccess);
    PopupTool::RegisterPreparer(UI_VIEW::IngameFinishFailedPopup, &PrepareFinishFailed);
}

}  // namespace IngamePopupPreparers
