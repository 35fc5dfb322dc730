/*
 * Fills the shared parts of a ranking row from the local player, the friend list or the ranking's
 * own values. Bind has to run first, since the other members work on the refs it stores and skip
 * those that are empty. Fill picks the source of name and picture, then goes through either Load
 * or ShowDefault, which switch between the downloaded photo and the built-in sprite. A failed load
 * comes back through onPhoto and PhotoResult.
 */
#include "social/RankRowProfile.h"

#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/Util.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Texture.h"
#include "popups/ViewParts.h"
#include "social/FacebookManager.h"
#include "social/FriendsData.h"
#include "social/PhotoDownLoader.h"
#include "ui/PopupViewTemplates.h"

namespace eui = engine::ui;
using view_parts::Find;
using view_parts::SetActive;

// The fixed paths must match the names BuildRow gives its objects. BuildRow makes neither the name
// label nor the count background, so the caller passes their paths.
void RankRowProfile::Bind(engine::GameObject* row, const char* namePath, const char* countBgPath) {
    frame = Find<engine::GameObject>(row, "imgFrame");
    frameMe = Find<engine::GameObject>(row, "imgFrameMe");
    countBg = Find<eui::Sprite>(row, countBgPath);
    photoDownLoader = Find<PhotoDownLoader>(row, "photo/photoDownLoader");
    imgDefaultPhoto = Find<eui::Sprite>(row, "photo/imgDefault");
    nickName = Find<eui::Label>(row, namePath);
    rankSprite = Find<eui::Sprite>(row, "Rank/Sprite_Rank");
    rankLabel = Find<eui::Label>(row, "Rank/Label_Rank");
}

// Both objects are switched on every call, so a row reused for another place shows no leftover.
// Place 2 shows the sprite topName + "2"; place 4, and also 0 or a negative place, shows the
// number.
void RankRowProfile::ShowPlace(int place, const std::string& topName) {
    const bool top = place >= 1 && place <= 3;
    SetActive(rankSprite, top);
    SetActive(rankLabel, !top);
    if (top) {
        if (eui::Sprite* sprite = rankSprite.get()) {
            sprite->SetSpriteName(topName + std::to_string(place));
            // Comes after the sprite name, as the size is taken from the sprite now set.
            sprite->MakePixelPerfect();
        }
    } else if (eui::Label* label = rankLabel.get()) {
        label->SetText(std::to_string(place));
    }
}

// The built-in picture is hidden while the photo loads, so the owner of onPhoto has to pass the
// result on to PhotoResult, or a failed load leaves the row without a picture.
void RankRowProfile::Load(const std::string& url, const std::function<void(bool)>& onPhoto) {
    SetActive(imgDefaultPhoto, false);
    SetActive(photoDownLoader, true);
    if (PhotoDownLoader* loader = photoDownLoader.get()) {
        loader->init(url);
        loader->LoadImageAndAddList(url, onPhoto);
    }
}

void RankRowProfile::ShowDefault(const std::string& picture) {
    SetActive(imgDefaultPhoto, true);
    if (eui::Sprite* sprite = imgDefaultPhoto.get()) sprite->SetSpriteName(picture);
    SetActive(photoDownLoader, false);
}

// Success needs no work: Load has already shown the loader's object and hidden the built-in
// picture.
void RankRowProfile::PhotoResult(bool isDownloadSuccess) {
    if (isDownloadSuccess) return;
    SetActive(imgDefaultPhoto, true);
    SetActive(photoDownLoader, false);
}

void RankRowProfile::Fill(const std::string& userId, const std::string& playform, const std::string& nickname,
                          float nameWidth, const std::function<void(bool)>& onPhoto) {
    const PlayerData* player = LocalData::playerData.get();
    // An empty player id never counts as a match; otherwise a ranked entry with an empty id would
    // be drawn as the player's own row.
    const bool mine = player && !player->userId().empty() && userId == player->userId();
    SetActive(frame, !mine);
    SetActive(frameMe, mine);
    if (eui::Sprite* bg = countBg.get()) bg->SetSpriteName(mine ? "img_jamnumber_bg" : "img_l_jamnumber_bg");
    std::string name;
    if (mine) {
        const FacebookManager* facebook = FacebookManager::PeekInstance();
        // PeekInstance may give null, which is treated like being logged out. This branch returns
        // early, so "Me" is set as it is, without the shortening below.
        if (!facebook || !facebook->IsLoggedIn()) {
            ShowDefault(Util::GetGuestPicture(player->guestProfileIndex()));
            if (eui::Label* label = nickName.get()) label->SetText("Me");
            return;
        }
        if (facebook->player().pictureUrl.empty())
            ShowDefault(Util::GetGuestPicture(Util::GetGuestUserImgIndex(userId)));
        else
            Load(facebook->player().pictureUrl, onPhoto);
        name = facebook->player().name;
    } else if (const FriendInfo* info =
                   LocalData::friendsData ? LocalData::friendsData->GetFriendInfo(userId) : nullptr) {
        if (info->pictureUrl.empty())
            ShowDefault(Util::GetGuestPicture(Util::GetGuestUserImgIndex(info->userId)));
        else
            Load(info->pictureUrl, onPhoto);
        name = info->userName;
    } else {
        // There is no picture address for such a player, so nothing is loaded and onPhoto is not
        // called; the user id alone decides the picture.
        ShowDefault(Util::GetGuestPicture(Util::GetGuestUserImgIndex(userId)));
        name = playform.empty() || playform == "G" ? Util::GetGuestUserNicName(userId) : nickname;
    }
    // The measuring callback writes each trial text into the label itself and estimates its width
    // at the label's font size. The outer SetText runs after ReduceString returns, so the final
    // text replaces the last trial.
    if (eui::Label* label = nickName.get())
        label->SetText(Util::ReduceString(name, nameWidth, [label](const std::string& text) {
            label->SetText(text);
            return eui::Label::EstimateLineWidth(text, label->fontSize());
        }));
}

engine::GameObject* RankRowProfile::BuildRow(engine::GameObject* parent, const char* name, float photoX) {
    using engine::GameObject;
    using engine::Vector3;
    using popup_template::AddLabel;
    using popup_template::AddSprite;
    GameObject* row = GameObject::Create(name, parent);
    auto* box = row->AddComponent<eui::BoxCollider>();
    box->autoFromWidget = false;
    // The touch area is set by hand to the size of the two frames.
    box->size = engine::Vector2(520.0f, 100.0f);
    AddSprite(row, "imgFrame", Vector3::Zero(), 520, 100, 2);
    // Lies exactly over imgFrame and starts hidden; Fill then shows one of the two.
    AddSprite(row, "imgFrameMe", Vector3::Zero(), 520, 100, 2)->gameObject()->SetActive(false);
    GameObject* rank = GameObject::Create("Rank", row);
    rank->SetLocalPosition(Vector3(-215.0f, 0.0f, 0.0f));
    AddSprite(rank, "Sprite_Rank", Vector3::Zero(), 56, 56, 3);
    AddLabel(rank, "Label_Rank", Vector3::Zero(), 60, 40, 28);
    GameObject* photo = GameObject::Create("photo", row);
    photo->SetLocalPosition(Vector3(photoX, 0.0f, 0.0f));
    GameObject* loader = GameObject::Create("photoDownLoader", photo);
    auto* texture = loader->AddComponent<eui::Texture>();
    // Same size, depth and position as imgDefault below, so the row looks alike whichever of the
    // two is shown.
    texture->SetDimensions(80, 80);
    texture->depth = 3;
    loader->AddComponent<PhotoDownLoader>();
    AddSprite(photo, "imgDefault", Vector3::Zero(), 80, 80, 3);
    // The caller still has to add the name label and the count background before Bind can find
    // them.
    return row;
}
