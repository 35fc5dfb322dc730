#pragma once

// The `game --popup` preparers of the lobby's popups that need data to open: view MailItemPopup
// {"mailId"} (a mail of the mail store). Registered with PopupTool::RegisterPreparer.
void RegisterLobbyPopupPreparers();
