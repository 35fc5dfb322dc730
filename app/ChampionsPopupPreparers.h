#pragma once

// The --popup data preparers of the champions league's views: view 52 (ChampionsLeagueRankPopup)
// shows as the lobby's badge shows it, view 53 (ChampionsLeagueResultPopup) goes through the popup
// queue as the lobby queues a waiting result.
void RegisterChampionsPopupPreparers();
