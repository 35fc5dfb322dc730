#pragma once

// Stages and stars: a play started and finished, a stage's scores among friends, an item used in
// a play, and the star box.

#include <string>

#include "devserver/RuleContext.h"

namespace devserver::rules {

// The stage after `stage` on the map (15 stages a chapter from 101).
int NextStage(int stage);
// Whether a stage key is a stage of the map: "s" and a stage number up to 99999 (as the store
// counts a star total, Storage::NormalStarSum).
bool IsMapStageKey(const std::string& key);
// The 0-based order of a stage in the stage list (15 stages a chapter from 101).
int StageIndex(int stage);

Reply OnPlayGame(Context& c);
Reply OnFinishGame(Context& c);
Reply OnStageScore(Context& c);
Reply OnUseItem(Context& c);
Reply OnRewardStarBox(Context& c);

}  // namespace devserver::rules
