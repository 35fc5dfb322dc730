/*
 * Shows one friend in a list with a name, a picture and a tick that can be switched. SetData fills
 * the name and tick at once but only marks the picture as due; the next Update starts the load, so
 * several SetData calls before it cause a single one. The tick object itself holds the selected
 * state: a tap flips it and reports through OnSendCheck, while a broadcast sets it without a
 * report. The listener for that broadcast is added in OnEnable and removed in OnDisable.
 */
#include "social/UIFriendItem.h"

#include <string>

#include "app/MessengerEvent.h"
#include "core/Util.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Texture.h"
#include "popups/ViewParts.h"
#include "social/PhotoDownLoader.h"
#include "ui/PopupViewTemplates.h"

namespace eui = engine::ui;
using view_parts::Find;
using view_parts::SetActive;

void UIFriendItem::AutoSetting() {
    engine::GameObject* row = gameObject();
    lblName = Find<eui::Label>(row, "lblName");
    imgGuestPicture = Find<eui::Sprite>(row, "photo/imgDefault");
    photoDownLoader = Find<PhotoDownLoader>(row, "photo/photoDownLoader");
    imgCheck = Find<engine::GameObject>(row, "imgCheck");
    if (auto* button = row->GetComponent<eui::Button>()) {
        const engine::Ref<UIFriendItem> self(this);
        button->onClick.clear();
        button->AddOnClick([self] {
            if (UIFriendItem* item = self.get()) item->OnClickSelect();
        });
    }
}

void UIFriendItem::OnEnable() {
    const engine::Ref<UIFriendItem> self(this);
    // The handle has to be kept until OnDisable, which needs it to remove this listener; 0 means
    // there is none.
    _selectAllListener =
        Messenger::AddListener<bool>(MessengerEvent::FacebookHeartRequest, [self](bool value) {
            if (UIFriendItem* item = self.get()) item->SetSelectAllCheckSprite(value);
        });
}

void UIFriendItem::OnDisable() {
    if (_selectAllListener != 0)
        Messenger::RemoveListener(MessengerEvent::FacebookHeartRequest, _selectAllListener);
    _selectAllListener = 0;
}

void UIFriendItem::SetData(std::shared_ptr<FriendInfo> friendInfo, int index, bool selected) {
    SetActive(imgCheck, selected);
    _friendInfo = std::move(friendInfo);
    currentIndex = index;
    // Set before the early return below, so the picture still loads on a row without a name label.
    _readyDownloadPicture = true;
    eui::Label* label = lblName.get();
    if (!label || !_friendInfo) return;
    // The measuring callback writes each candidate into the label, so fontSize is read with that
    // text in place. The outer SetText is still needed, because the last text measured need not be
    // the one chosen.
    label->SetText(Util::ReduceString(_friendInfo->userName, kNameWidth, [label](const std::string& text) {
        label->SetText(text);
        return eui::Label::EstimateLineWidth(text, label->fontSize());
    }));
}

bool UIFriendItem::selected() const {
    const engine::GameObject* check = imgCheck.get();
    return check && check->activeSelf();
}

void UIFriendItem::OnClickSelect() {
    // With no receiver set, a tap leaves the tick as it was instead of showing a choice that no
    // one was told of.
    if (!OnSendCheck) return;
    const bool value = !selected();
    SetActive(imgCheck, value);
    OnSendCheck(currentIndex, value);
}

void UIFriendItem::SetSelectAllCheckSprite(bool value) {
    // OnSendCheck isn't called here, so the sender of the event must update its own record of the
    // chosen rows.
    SetActive(imgCheck, value);
}

void UIFriendItem::Update() {
    if (!_readyDownloadPicture) return;
    _readyDownloadPicture = false;
    UpdateDownLoadPhoto();
}

void UIFriendItem::UpdateDownLoadPhoto() {
    if (!_friendInfo) return;
    if (_friendInfo->pictureUrl.empty()) {
        SetActive(imgGuestPicture, true);
        if (eui::Sprite* sprite = imgGuestPicture.get())
            sprite->SetSpriteName(Util::GetGuestPicture(_friendInfo->imgIndex));
        SetActive(photoDownLoader, false);
        return;
    }
    SetActive(photoDownLoader, true);
    SetActive(imgGuestPicture, false);
    if (PhotoDownLoader* loader = photoDownLoader.get()) {
        const engine::Ref<UIFriendItem> self(this);
        loader->init(_friendInfo->pictureUrl);
        loader->LoadImageAndAddList(_friendInfo->pictureUrl, [self](bool drawn) {
            if (UIFriendItem* item = self.get()) item->PhotoDownCallback(drawn);
        });
    }
}

void UIFriendItem::PhotoDownCallback(bool isDownloadSuccess) {
    // On success the loader is already visible from UpdateDownLoadPhoto, so only a failure needs
    // work: the guest picture then takes the loader's place.
    if (isDownloadSuccess) return;
    if (eui::Sprite* sprite = imgGuestPicture.get(); sprite && _friendInfo)
        sprite->SetSpriteName(Util::GetGuestPicture(_friendInfo->imgIndex));
    SetActive(imgGuestPicture, true);
    SetActive(photoDownLoader, false);
}

engine::GameObject* UIFriendItem::BuildTemplate(engine::GameObject* parent) {
    using engine::Vector3;
    engine::GameObject* row =
        popup_template::AddSprite(parent, "UIFriendItem", Vector3::Zero(), 520, 96, 2)->gameObject();
    row->GetComponent<eui::Sprite>()->spriteName = "popup_friend_row";
    row->AddComponent<eui::BoxCollider>();
    row->AddComponent<eui::Button>();
    engine::GameObject* photo = engine::GameObject::Create("photo", row);
    photo->SetLocalPosition(Vector3(-200.0f, 0.0f, 0.0f));
    engine::GameObject* loader = engine::GameObject::Create("photoDownLoader", photo);
    auto* texture = loader->AddComponent<eui::Texture>();
    texture->SetDimensions(76, 76);
    texture->depth = 3;
    loader->AddComponent<PhotoDownLoader>();
    // The default picture has the same size and depth as the loader's texture, so the row shows
    // one and hides the other once its picture is handled.
    popup_template::AddSprite(photo, "imgDefault", Vector3::Zero(), 76, 76, 3);
    eui::Label* name = popup_template::AddLabel(row, "lblName", Vector3(-10.0f, 0.0f, 0.0f), 260, 40, 26);
    name->alignment = eui::Label::Alignment::Left;
    popup_template::AddSprite(row, "imgCheckBg", Vector3(200.0f, 0.0f, 0.0f), 56, 56, 3)->spriteName =
        "popup_check_bg";
    popup_template::AddSprite(row, "imgCheck", Vector3(200.0f, 0.0f, 0.0f), 48, 48, 4)->spriteName =
        "popup_check";
    return row;
}
