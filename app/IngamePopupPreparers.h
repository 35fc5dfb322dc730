#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// The `game --popup` preparers of the in-game views, shown over the popup tool's scene with the
// stage of the data (if any) played into the stage controller as a started game (no board is
// built):
//   IngameFinishSuccessPopup {"stage", "score"}: filled from that score;
//   IngameFinishFailedPopup {"stage", "goal", "mission"}: the goal kind (0-7, default the
//   stage's own) and the goal text (default the stage's own, as its start shows it).
namespace IngamePopupPreparers {

void Register();
// Reads "stage" (a stage of the stage data file) and "score" (0 or more, default 0) and starts
// that stage in the stage controller; the stage number (0 without "stage": nothing started), or
// nullopt with the reason.
std::optional<int> StartStage(const nlohmann::json& data, std::string& error);

}  // namespace IngamePopupPreparers
