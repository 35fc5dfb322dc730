#pragma once

#include <functional>
#include <memory>

#include "app/Messenger.h"
#include "engine/scene/Component.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "social/FriendInfo.h"

class PhotoDownLoader;

// One friend row of the heart-request popup (view 16): the name (cut to 238 units), the picture
// (the Facebook photo through the photo cache, else the guest picture "profile_" + two digits) and
// the check mark. The whole row is a button that flips the mark and tells the popup. It follows
// "FacebookHeartRequest" (select all) while enabled.
class UIFriendItem : public engine::Component {
public:
    static constexpr float kNameWidth = 238.0f;

    std::shared_ptr<FriendInfo> _friendInfo;
    int currentIndex = -1;
    bool _readyDownloadPicture = true;
    // The popup's handler: (position, selected).
    std::function<void(int, bool)> OnSendCheck;

    engine::Ref<engine::ui::Label> lblName;
    engine::Ref<engine::ui::Sprite> imgGuestPicture;
    engine::Ref<PhotoDownLoader> photoDownLoader;
    engine::Ref<engine::GameObject> imgCheck;

    // Finds the parts and binds the row's button.
    void AutoSetting();
    void SetData(std::shared_ptr<FriendInfo> friendInfo, int index, bool selected);
    void OnClickSelect();
    void SetSelectAllCheckSprite(bool value);
    void PhotoDownCallback(bool isDownloadSuccess);
    bool selected() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

private:
    void UpdateDownLoadPhoto();

    Messenger::ListenerId _selectAllListener = 0;
};
