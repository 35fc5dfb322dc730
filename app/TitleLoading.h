#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

// The title's loading indicator: a character and a text line under the logo.
class TitleLoading : public engine::Component {
public:
    // The start-up's bottom-log lines: each id is also the text id of the line the player reads.
    enum class LOG_ID : int {
        LocalStageLoad = 350,
        SetLocalStage,
        Plugin,
        Plugin_DeviceHelperBridge,
        Plugin_TNK,
        Plugin_FaceBook,
        Plugin_Kakao,
        Plugin_Payment,
        InitPhoto,
        InitNotification,
        Plugin_End,
        Storage,
        Terms,
        Guest,
        KakaoLogin,
        ServerConnect,  // 365
        ClearCache,
        CheckSettingFile,
        LoadLocalSetting,
        DownloadNewSettingFile,  // 369
        SaveSetting,             // 370
        DownloadNewStageData,
        SaveStageData,
        SetStageData,
        StartResourcePatch,
        DownloadPatchList,
        SavePatchList,
        DownloadNewSettingFile_2,
        SaveSetting_2,
        LoginCheck,
        GetDeviceToken,
        StartAuthAndInit,
        Auth,
        Init,
        PlayVideo,
        TNK_CONNECT,
        LoadLobbyScene,
        KakaoGetUserDetailData,
        KakaoGetFridenData,
        SettingFileDownLoad,
        PatchListDownload,  // 390
    };
    // The text a bottom-log line shows: its id looked up as a text id.
    static std::string LogText(LOG_ID id);

    engine::Ref<engine::ui::Label> lblLoading;
    engine::Ref<engine::ui::Sprite> characterAni;
    // While set, the start button waits (the flow never sets it).
    bool playLoading = false;

    // Finds the parts by child name; the label starts hidden.
    void Setup();
    // Shows or hides the whole indicator.
    void isTitleLoadingShow(bool show);
    // Shows or hides the character.
    void IsCharacterAni(bool show);
    // false hides the label; true shows the indicator and the label when the label is hidden.
    void isVisibleText(bool visible);
    void SetLoadingText(const std::string& text);
    // Places the character and the label: on a tall screen (UI half-height above 600) lowered by
    // the extra height (+ 32 and + 35), else at the bottom anchor.
    void SetLocalPosition();

private:
    engine::Vector3 _characterHome;
    engine::Vector3 _labelHome;
    bool _placed = false;
};
