#pragma once

#include <string>
#include <vector>

#include "devtools/cPanelControl.h"

// The social-platform request panel (scene "UIPnlTestFacebook"), on the test-panel base. On
// creation it binds its buttons: btnBack hides the panel; btnInviteDialog opens the platform's
// app-request dialog with "테스트 테스트", the filter "app_non_users" and the title "title test"
// and, when the dialog answers, broadcasts "SendConsole" with "app_non_users!!!" (the console's
// log shows it too); btnFrindDialog does the same with "app_users". The other ten do nothing.
class UIPnlTestFacebook : public cPanelControl {
public:
    static constexpr const char* kObjectName = "UIPnlTestFacebook";
    static const std::vector<std::string>& ButtonNames();

    std::string requestMessage;
    std::string requestTo;
    std::string requestFilter;
    std::string requestExcludes;
    std::string requestMax;
    std::string requestData;
    std::string requestTitle;
    std::string requestObjectID;
    int selectedAction = 0;
    std::vector<std::string> actionTypeStrings{"NONE", "SEND", "ASKFOR", "TURN"};

    // The panel built in code under a parent (placeholder look): a title and its 13 buttons.
    static UIPnlTestFacebook* Build(engine::GameObject* parent);

    void Awake() override;
    void OnClickBack();
    void OnClickInviteDialog();
    void OnClickFriendDialog();

private:
    void OpenDialog(const std::string& filter, const std::string& console);
};
