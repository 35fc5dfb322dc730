#pragma once

#include "ui/UIPnlView.h"

// A frame with a title and a close button for a view the lobby opens before that view is built
// (the stage popup, the heart, mail, shop, settings and ranking views, the chests, chapter clear
// and the rest). Its close does what the lobby relies on: the stage popup returns to the map, the
// chest popup clears the reward-box flag the return sequence waits on. Registered by view name
// only where no template of that name exists.
class LobbyStandInPopup : public UIPnlView {
public:
    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void OnClickClose();

    // Registers the stand-ins the lobby needs, each only when its view has no template yet.
    static void EnsureTemplates();
};
