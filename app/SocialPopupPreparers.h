#pragma once

// The --popup data preparers of the friends and league views: view 49 (StarLeaguePopup) and view
// 19 (StarLeagueRewardPopup) go through the popup queue as the game shows them.
void RegisterSocialPopupPreparers();
