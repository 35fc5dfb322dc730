#pragma once

// The `game --popup` preparers of the lobby's popups that need data to open, registered with
// PopupTool::RegisterPreparer: MailItemPopup {"mailId"} (a mail of the mail store),
// RewardBoxEventPopup {"box", "rewards" (item code to amount text), "hideFirstButton"},
// TarvoChestPopup {"stageIndex"}, UseConsentFormPopup {"buttonType"} and NoticeOrangePopup
// {"type"}.
void RegisterLobbyPopupPreparers();
