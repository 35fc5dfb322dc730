/*
 * Fills one row of the score strip from a StageScore and plays the player's own celebration on it.
 * AutoSetting must run first, because the other methods reach the parts through the references it
 * finds by path in BuildTemplate's tree. SetData resolves the entry's id to a FriendInfo, chooses
 * photo or guest picture and shows the rank as medal or number. PlayMySlotTweenRank relies on the
 * entry SetData stored, and the effects use the sorting order passed with it.
 */
#include "social/UIHighScoreUserItem.h"

#include <string>

#include "app/AppManager.h"
#include "app/SceneManager.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/Util.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Texture.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/EffectType.h"
#include "fx/SoundManager.h"
#include "popups/ViewParts.h"
#include "social/FacebookManager.h"
#include "social/FriendsData.h"
#include "social/PhotoDownLoader.h"
#include "ui/PopupViewTemplates.h"
#include "ui/RenderQueueModifier.h"
#include "ui/UIManager.h"

namespace eui = engine::ui;

using view_parts::Find;
using view_parts::SetActive;

namespace {

const std::string kUiLayer{engine::ui::Panel::kUiLayer};

bool IsLowQuality() {
    const AppManager* app = AppManager::PeekInstance();
    return app && app->IsLowQualityDevice();
}

// Gives an empty string while no player data is loaded. Callers check for an empty id before
// comparing, since an entry with an empty id would otherwise match the missing player.
const std::string& PlayerId() {
    static const std::string none;
    return LocalData::playerData ? LocalData::playerData->userId() : none;
}

}  // namespace

void UIHighScoreUserItem::AutoSetting() {
    engine::GameObject* row = gameObject();
    lblUserName = Find<eui::Label>(row, "lblUserName");
    lblScore = Find<eui::Label>(row, "lblScore");
    rankNum = Find<engine::GameObject>(row, "rankNum");
    _tweenRankNum = Find<eui::TweenScale>(row, "rankNum");
    lblRankNum = Find<eui::Label>(row, "rankNum/lblRankNum");
    imgRankIcon = Find<eui::Sprite>(row, "rankNum/imgRankIcon");
    _imgRankBg = Find<engine::GameObject>(row, "rankNum/imgRankBg");
    transPhoto = Find<engine::GameObject>(row, "photo");
    photoDownLoader = Find<PhotoDownLoader>(row, "photo/photoDownLoader");
    imgGuest = Find<eui::Sprite>(row, "photo/imgGuest");
    imgProfileBg = Find<engine::GameObject>(row, "photo/imgProfilebox_bg");
    _newRank = Find<engine::GameObject>(row, "NewRank");
}

void UIHighScoreUserItem::Start() {
    // In the lobby the strip is as wide as the screen, and so is each row's touch box.
    const SceneManager* scenes = SceneManager::PeekInstance();
    if (!scenes || scenes->currentScene() != SceneManager::SceneName::Lobby) return;
    UIManager* views = UIManager::PeekInstance();
    eui::BoxCollider* box = GetComponent<eui::BoxCollider>();
    if (!views || !box) return;
    // The width is scaled in place, so a second run would widen the box again. With a full width
    // of 720 the template's 120 becomes 120 * 1.125 = 135.
    box->size.x *= static_cast<float>(views->GetFullWidth()) / 640.0f;
}

void UIHighScoreUserItem::SetData(const StageScore& stageScore, int sortOrder) {
    _sortingOrder = sortOrder;
    _p_stageScore = stageScore;
    const FriendsData* friends = LocalData::friendsData.get();
    const FriendInfo* known = friends ? friends->FindFriendInfo(stageScore.friend_id) : nullptr;
    // A known friend wins over the player's own data. The player's id is looked at only when the
    // friends list has no such id, and any other id leaves the visible parts untouched.
    if (known) {
        _friendInfo = *known;
    } else if (friends && !stageScore.friend_id.empty() && stageScore.friend_id == PlayerId()) {
        _friendInfo = friends->GetFriendInfoFromPlayerData();
    } else {
        return;
    }
    _filled = true;

    // The download can finish after the strip has destroyed this row, so the callback holds a Ref
    // and checks it instead of using the captured this.
    const auto load = [this](const std::string& url) {
        PhotoDownLoader* loader = photoDownLoader.get();
        if (!loader) return;
        loader->init(url);
        loader->LoadImageAndAddList(url, [self = engine::Ref<UIHighScoreUserItem>(this)](bool drawn) {
            if (UIHighScoreUserItem* item = self.get()) item->PhotoDownCallback(drawn);
        });
    };
    eui::Sprite* guest = imgGuest.get();
    // For the player's own row the Facebook login decides between photo and guest picture. For a
    // friend it is the picture address: an empty one means the guest picture.
    if (_friendInfo.isMy) {
        const FacebookManager* facebook = FacebookManager::PeekInstance();
        if (facebook && facebook->IsLoggedIn()) {
            SetActive(imgGuest, false);
            SetActive(photoDownLoader, true);
            load(_friendInfo.pictureUrl);
        } else {
            SetActive(imgGuest, true);
            if (guest && LocalData::playerData)
                guest->spriteName = Util::GetGuestPicture(LocalData::playerData->guestProfileIndex());
            SetActive(photoDownLoader, false);
        }
    } else {
        SetActive(imgGuest, false);
        SetActive(photoDownLoader, true);
        if (_friendInfo.pictureUrl.empty()) {
            SetActive(imgGuest, true);
            // The picture is derived from the friend's id, because the player's guestProfileIndex
            // says nothing about other users.
            if (guest)
                guest->spriteName = Util::GetGuestPicture(Util::GetGuestUserImgIndex(_friendInfo.userId));
            SetActive(photoDownLoader, false);
        } else {
            load(_friendInfo.pictureUrl);
        }
    }

    if (eui::Label* name = lblUserName.get()) {
        // The measuring callback writes each candidate text to the label, so the label can be left
        // with a candidate that was too wide. The SetText after it puts the fitted name in place.
        const std::string fitted =
            Util::ReduceString(_friendInfo.userName, kNameWidth, [name](const std::string& text) {
                name->SetText(text);
                return eui::Label::EstimateLineWidth(text, name->fontSize());
            });
        name->SetText(fitted);
    }

    _ranking = stageScore.rank;
    SetActive(rankNum, true);
    // Rows are filled again with other entries as the strip scrolls, so both branches set the
    // background, the number and the icon. A part left out here would keep the state of the entry
    // shown before. Rank 4 shows "4" on the background, rank 3 the sprite "popup_medal_3".
    if (_ranking > 3) {
        SetActive(_imgRankBg, true);
        SetActive(lblRankNum, true);
        if (eui::Label* label = lblRankNum.get()) label->SetText(std::to_string(_ranking));
        SetActive(imgRankIcon, false);
        OffShineObjects();
    } else {
        SetActive(_imgRankBg, false);
        SetActive(lblRankNum, false);
        SetActive(imgRankIcon, true);
        if (eui::Sprite* medal = imgRankIcon.get())
            medal->spriteName = "popup_medal_" + std::to_string(_ranking);
        LoadShineObject(_ranking);
    }

    if (eui::Label* score = lblScore.get()) score->SetText(Util::GetCommaNumber(stageScore.score));
    if (engine::GameObject* marker = _newRank.get()) {
        marker->SetActive(stageScore._newRank);
        if (marker->childCount() > 0) marker->GetChild(0)->SetActive(stageScore._newRank);
    }
}

// Success needs no change, since SetData already showed the photo and hid the guest sprite before
// the download began. A failure swaps the two.
void UIHighScoreUserItem::PhotoDownCallback(bool isDownloadSuccess) {
    if (isDownloadSuccess) return;
    SetActive(imgGuest, true);
    SetActive(photoDownLoader, false);
}

void UIHighScoreUserItem::LoadShineObject(int rank) {
    // rank - 1 is the index into both tables below, so a rank outside 1 to 3 must not get past
    // this line. Low-quality devices get no shines at all.
    if (IsLowQuality() || rank < 1 || rank > 3) return;
    static constexpr EffectType kFirst[] = {EffectType::profile_shine_gold_01,
                                            EffectType::profile_shine_silver_01,
                                            EffectType::profile_shine_bronze_01};
    static constexpr EffectType kSecond[] = {EffectType::profile_shine_gold_02,
                                             EffectType::profile_shine_silver_02,
                                             EffectType::profile_shine_bronze_02};
    EffectManager* fx = EffectManager::GetInstance();
    const auto index = static_cast<size_t>(rank - 1);
    // An effect is made once and kept, so a later call just switches it on again. The medal's
    // shine is sorted three above the row's order, which puts it in front.
    if (!_shine_01)
        if (engine::GameObject* medal = imgRankIcon ? imgRankIcon->gameObject() : nullptr)
            if (EffectControl* made = fx->PlayEffectLocalPos(kFirst[index], medal, engine::Vector3::Zero(),
                                                             kUiLayer, _sortingOrder + 3, true))
                _shine_01 = engine::Ref<engine::GameObject>(made->gameObject());
    // The photo's shine is sorted one below the row's order, so it glows from behind the picture.
    if (!_shine_02)
        if (engine::GameObject* photo = transPhoto.get())
            if (EffectControl* made = fx->PlayEffectLocalPos(kSecond[index], photo, engine::Vector3::Zero(),
                                                             kUiLayer, _sortingOrder - 1, true))
                _shine_02 = engine::Ref<engine::GameObject>(made->gameObject());
    SetActive(_shine_01, true);
    SetActive(_shine_02, true);
}

// The shines are hidden and kept, not destroyed, so that LoadShineObject can show them again
// without making new ones.
void UIHighScoreUserItem::OffShineObjects() {
    SetActive(_shine_01, false);
    SetActive(_shine_02, false);
}

// 1 gives the medal's shine and any other value the photo's. The result is null until
// LoadShineObject has made the effect.
engine::GameObject* UIHighScoreUserItem::shine(int which) const {
    return which == 1 ? _shine_01.get() : _shine_02.get();
}

// Must come after SetData, which switches the rank parts on again.
void UIHighScoreUserItem::HideRank() {
    SetActive(rankNum, false);
    SetActive(imgRankIcon, false);
}

bool UIHighScoreUserItem::PlayMySlotTweenRank() {
    // The result lets a caller walk the rows and stop at the first true. A row that SetData never
    // filled is refused even when an id is stored.
    if (!_filled || _p_stageScore.friend_id.empty() || _p_stageScore.friend_id != PlayerId()) return false;
    // The template leaves this tween disabled, so it has to be enabled and rewound before it
    // plays; the rewind lets a second celebration start from the large scale again.
    if (eui::TweenScale* tween = _tweenRankNum.get()) {
        tween->SetEnabled(true);
        tween->ResetToBeginning();
        tween->Play(true);
    }
    EffectManager* fx = EffectManager::GetInstance();
    eui::Widget* frame = imgProfileBg ? imgProfileBg->GetComponent<eui::Widget>() : nullptr;
    const bool medal = _p_stageScore.rank <= 3;
    SoundManager::PlayEffectSound(medal ? EffectSound::sound_ui_boast_2 : EffectSound::sound_ui_boast_3);
    // The effect is placed at the part that is visible for this rank: the whole rank node for a
    // medal, the number's background from rank 4 on.
    engine::GameObject* at = medal ? rankNum.get() : _imgRankBg.get();
    if (at) {
        if (EffectControl* made = fx->PlayEffect(EffectType::lobby_profile_turn_around_01, gameObject(),
                                                 at->position(), kUiLayer, _sortingOrder, true)) {
            engine::GameObject* effect = made->gameObject();
            RenderQueueModifier::AddToObject(effect, frame, RenderQueueModifier::RenderType::FRONT,
                                             _sortingOrder);
            // The effect was placed by world position, and this nudge is in local units: three to
            // the left for a medal, three up for a number.
            engine::Vector3 local = effect->localPosition();
            if (medal)
                local.x -= 3.0f;
            else
                local.y += 3.0f;
            effect->SetLocalPosition(local);
        }
    }
    if (engine::GameObject* bg = imgProfileBg.get())
        if (EffectControl* made =
                fx->PlayEffectLocalPos(EffectType::lobby_profile_turn_around_02, bg,
                                       engine::Vector3(0.0f, 0.0f, -1.0f), kUiLayer, _sortingOrder, true))
            RenderQueueModifier::AddToObject(made->gameObject(), frame,
                                             RenderQueueModifier::RenderType::FRONT, _sortingOrder);
    // The marker is shown here whatever the entry's _newRank says, because reaching this point
    // means the player's rank is being celebrated.
    if (engine::GameObject* marker = _newRank.get()) {
        marker->SetActive(true);
        if (marker->childCount() > 0) marker->GetChild(0)->SetActive(true);
    }
    return true;
}

// The object names form the paths AutoSetting searches, such as "rankNum/lblRankNum", so a rename
// has to be made in both places. The row component is not part of the template; whoever
// instantiates it adds the component and calls AutoSetting.
engine::GameObject* UIHighScoreUserItem::BuildTemplate(engine::GameObject* parent) {
    using popup_template::AddLabel;
    using popup_template::AddSprite;
    engine::GameObject* row = engine::GameObject::Create("highScoreUserPrefab", parent);
    auto* box = row->AddComponent<eui::BoxCollider>();
    box->autoFromWidget = false;
    box->size = engine::Vector2(120.0f, 150.0f);
    engine::GameObject* photo = engine::GameObject::Create("photo", row);
    photo->SetLocalPosition(engine::Vector3(0.0f, 15.0f, 0.0f));
    AddSprite(photo, "imgProfilebox_bg", engine::Vector3::Zero(), 96, 96, 3);
    engine::GameObject* loader = engine::GameObject::Create("photoDownLoader", photo);
    auto* texture = loader->AddComponent<eui::Texture>();
    texture->SetDimensions(84, 84);
    // The photo and the guest sprite share depth 4, since SetData shows one and hides the other.
    texture->depth = 4;
    loader->AddComponent<PhotoDownLoader>();
    AddSprite(photo, "imgGuest", engine::Vector3::Zero(), 84, 84, 4);
    AddLabel(row, "lblUserName", engine::Vector3(0.0f, -45.0f, 0.0f), 110, 24, 18);
    AddLabel(row, "lblScore", engine::Vector3(0.0f, -66.0f, 0.0f), 110, 24, 18);
    engine::GameObject* rank = engine::GameObject::Create("rankNum", row);
    rank->SetLocalPosition(engine::Vector3(-42.0f, 56.0f, 0.0f));
    auto* pop = rank->AddComponent<eui::TweenScale>();
    pop->from = engine::Vector3(1.6f, 1.6f, 1.0f);
    pop->to = engine::Vector3::One();
    pop->duration = 0.3f;
    // Disabled so that the number does not pop when the row appears; PlayMySlotTweenRank starts
    // it.
    pop->SetEnabled(false);
    AddSprite(rank, "imgRankBg", engine::Vector3::Zero(), 36, 36, 5);
    AddLabel(rank, "lblRankNum", engine::Vector3::Zero(), 36, 28, 20);
    AddSprite(rank, "imgRankIcon", engine::Vector3::Zero(), 44, 44, 6);
    engine::GameObject* marker = engine::GameObject::Create("NewRank", row);
    marker->SetLocalPosition(engine::Vector3(36.0f, 56.0f, 0.0f));
    AddSprite(marker, "imgNewRank", engine::Vector3::Zero(), 48, 28, 7);
    marker->SetActive(false);
    row->SetActive(false);
    return row;
}
