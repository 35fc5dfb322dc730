#include "worldmap/UIChapterItem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/AppManager.h"
#include "content/ResourceLoaderManager.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/StageData.h"
#include "core/StageDataManager.h"
#include "core/StageProcessData.h"
#include "engine/anim/Renderer.h"
#include "engine/scene/Trace.h"
#include "engine/ui/BoxCollider.h"
#include "social/ChampionsLeagueData.h"
#include "ui/LanguageManager.h"
#include "ui/LocalizedString.h"
#include "ui/PopupFrame.h"
#include "ui/PopupViewTemplates.h"
#include "ui/RenderQueueModifier.h"
#include "ui/UIManager.h"
#include "worldmap/WorldMapScroll.h"
#include "worldmap/WorldMapSetting.h"

namespace eui = engine::ui;
using engine::GameObject;
using engine::Ref;
using engine::Vector3;

namespace {

constexpr const char* kLookNames[] = {"down_enable", "down_disable", "up_enable", "up_disable"};
constexpr float kMoveToStageSeconds = 0.7f;

template <class T>
Ref<T> Find(GameObject* root, const char* path) {
    GameObject* object = root ? root->Find(path) : nullptr;
    return Ref<T>(object ? object->GetComponent<T>() : nullptr);
}

void SetActive(GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

void SetLayerUnder(GameObject* object, int layer) {
    object->SetLayer(layer);
    for (const auto& child : object->children())
        SetLayerUnder(child.get(), layer);
}

template <class T>
void Show(const Ref<T>& part, bool active) {
    popup_template::SetPartActive(part, active);
}

// The picture's controller: "start" plays once; the bool "idle" holds the idle loop.
std::shared_ptr<engine::anim::AnimatorController> IconController() {
    static const std::shared_ptr<engine::anim::AnimatorController> controller = [] {
        auto made = std::make_shared<engine::anim::AnimatorController>("minimap_chapter_icon");
        made->AddLayer("Base Layer");
        made->AddState(0, "normal", true, 1.0f);
        made->AddState(0, "start", false, 0.5f);
        made->AddState(0, "idle", true, 1.0f);
        made->AddTransition(0, "normal", "start", "start");
        made->AddTransition(0, "idle", "start", "start");
        made->AddTransition(0, "start", "normal").exitTime = 1.0f;
        auto& toIdle = made->AddTransition(0, "normal", "idle");
        toIdle.boolParameter = "idle";
        toIdle.boolValue = true;
        auto& fromIdle = made->AddTransition(0, "idle", "normal");
        fromIdle.boolParameter = "idle";
        fromIdle.boolValue = false;
        return made;
    }();
    return controller;
}

// One look's children, laid out as the row's template holds them.
void BuildLook(GameObject* row, const char* name, float y) {
    using popup_template::AddLabel;
    using popup_template::AddSprite;
    GameObject* look = GameObject::Create(name, row);
    look->SetLocalPosition({0.0f, y, 0.0f});
    AddSprite(look, "imgBg", Vector3::Zero(), 150, 150, 2)->SetSpriteName("minimap_chapter_bg");
    GameObject* icon = GameObject::Create("imgChapterIcon", look);
    auto* texture = icon->AddComponent<eui::Texture>();
    texture->SetDimensions(130, 130);
    texture->depth = 3;
    icon->AddComponent<engine::anim::Animator>()->SetController(IconController());
    AddSprite(look, "imgTilteBg", {0.0f, -95.0f, 0.0f}, 170, 40, 4)->SetSpriteName("minimap_title_bg");
    AddLabel(look, "lblChapterTitle", {0.0f, -95.0f, 0.0f}, 170, 36, 22);
    AddSprite(look, "imgStar", {-40.0f, 90.0f, 0.0f}, 32, 32, 4)->SetSpriteName("minimap_star");
    AddLabel(look, "lblStarCount", {20.0f, 90.0f, 0.0f}, 100, 32, 22);
    AddSprite(look, "imgChapterNumBg", {0.0f, -130.0f, 0.0f}, 150, 30, 4)->SetSpriteName("minimap_num_bg");
    GameObject* numbers = GameObject::Create("chapterNum", look);
    numbers->SetLocalPosition({0.0f, -130.0f, 0.0f});
    for (int i = 0; i < UIChapterObj::numberCount; ++i) {
        char label[24];
        std::snprintf(label, sizeof label, "lblChapterNum%d", i);
        AddLabel(numbers, label, {-56.0f + 14.0f * static_cast<float>(i), 0.0f, 0.0f}, 14, 26, 20);
    }
    AddSprite(look, "stageBg", Vector3::Zero(), 170, 170, 1)->SetSpriteName("minimap_champions_bg");
    popup_template::AddTweLabel(look, "ChampionsLeagueTitle", {0.0f, -95.0f, 0.0f}, 200, 40, 24);
    look->AddComponent<UIChapterObj>();
}

}  // namespace

int WorldMapMainBgId(int chapterIndex) {
    if (WorldMapScroll* map = WorldMapScroll::instance())
        if (const WorldMapSetting* setting = map->WorldMapSetting())
            return setting->GetMainBgId(chapterIndex);
    if (AppManager* app = AppManager::PeekInstance()) return app->GetMainBgId(chapterIndex);
    return 0;
}

GameObject* LoadPopupSpine(const std::string& name, GameObject* parent) {
    if (GameObject* made = ResourceLoaderManager::GetInstance()->LoadSpineObject(name, parent)) return made;
    const auto& load = PopupFrame::services().loadSpineObject;
    return load ? load(name, parent) : nullptr;
}

GameObject* LoadPopupEffect(const std::string& name, GameObject* parent) {
    if (GameObject* made = ResourceLoaderManager::GetInstance()->LoadEffectObject(name, parent)) return made;
    const auto& load = PopupFrame::services().loadEffectObject;
    return load ? load(name, parent) : nullptr;
}

// ---- UIChapterObj ----

void UIChapterObj::AutoSetting() {
    GameObject* root = gameObject();
    imgChapterIcon = Find<eui::Texture>(root, "imgChapterIcon");
    imgBg = Find<eui::Sprite>(root, "imgBg");
    lblChapterTitle = Find<eui::Label>(root, "lblChapterTitle");
    lblStarCount = Find<eui::Label>(root, "lblStarCount");
    decBg = Find<eui::Sprite>(root, "imgTilteBg");
    starSprite = Find<eui::Sprite>(root, "imgStar");
    chapterNumBg = Find<eui::Sprite>(root, "imgChapterNumBg");
    trChapterNum = Ref<GameObject>(root->Find("chapterNum"));
    chapterIconBg = imgBg;
    championsBg = Find<eui::Sprite>(root, "stageBg");
    championsTitle = Find<TweLabel>(root, "ChampionsLeagueTitle");
    lblChapterNum.clear();
    for (int i = 0; i < numberCount; ++i) {
        char path[40];
        std::snprintf(path, sizeof path, "chapterNum/lblChapterNum%d", i);
        lblChapterNum.push_back(Find<eui::Label>(root, path));
    }
    animIcon = Find<engine::anim::Animator>(root, "imgChapterIcon");
}

void UIChapterObj::Awake() {
    AutoSetting();
    LanguageManager::SetListItemLocallize(gameObject());
}

void UIChapterObj::OnEnable() {
    AutoSetting();
    if (engine::anim::Animator* anim = animIcon.get()) {
        anim->SetEnabled(true);
        anim->SetTrigger("start");
    }
    if (!_effectIcon && imgChapterIcon) {
        // The centre glow, just behind the picture's backing.
        GameObject* glow = LoadPopupEffect("minimap_chapter_icon", imgChapterIcon->gameObject());
        if (glow) {
            glow->SetLocalPosition(Vector3::Zero());
            RenderQueueModifier::AddToObject(glow, imgBg.get(), RenderQueueModifier::RenderType::BACK, 10);
            _effectIcon = Ref<GameObject>(glow);
        }
    }
    SetActive(_effectIcon.get(), true);
}

void UIChapterObj::OnDisable() {
    if (engine::anim::Animator* anim = animIcon.get()) anim->SetEnabled(false);
}

void UIChapterObj::Update() {
    // Rows near the centre grow to their centre scale, and the glow shows within 0.286 of it.
    const float worldToUi = engine::ui::UIRoot::FullHeight() / 2.0f;
    const float x = worldToUi > 0.0f ? gameObject()->position().x / worldToUi : 0.0f;
    const float t = std::clamp(1.0f - std::fabs(x) / 0.3f, 0.0f, 1.0f);
    gameObject()->SetLocalScale(Vector3::Lerp(normalScale, centerScale, t));
    if (GameObject* glow = _effectIcon.get()) {
        float g = (1.0f - std::clamp(std::fabs(x), 0.0f, 1.0f)) * 1.4f;
        if (g < 1.0f) g = 0.0f;
        glow->SetLocalScale({g, g, g});
    }
}

std::vector<std::string> UIChapterObj::RangeCharacters(const std::string& chapterNum) {
    std::vector<std::string> out(numberCount);
    const size_t k = chapterNum.find('~');
    for (int i = 0; i < numberCount; ++i) {
        const long at =
            static_cast<long>(i) + (k == std::string::npos ? 0L : static_cast<long>(k)) - moireNum;
        if (k != std::string::npos && at >= 0 && at < static_cast<long>(chapterNum.size()))
            out[static_cast<size_t>(i)] = chapterNum.substr(static_cast<size_t>(at), 1);
    }
    return out;
}

void UIChapterObj::OnShow(const std::string& title, const std::string& sprite_name,
                          const std::string& chapter_num, const std::string& star_count,
                          bool isChampionsLeague) {
    AutoSetting();
    SetActive(_effectIcon.get(), true);
    for (auto* part : {lblChapterTitle.get(), lblStarCount.get()})
        if (part) part->gameObject()->SetActive(true);
    for (auto* part : {decBg.get(), starSprite.get(), chapterNumBg.get(), chapterIconBg.get()})
        if (part) part->gameObject()->SetActive(true);
    SetActive(trChapterNum.get(), true);
    Show(championsBg, false);
    Show(championsTitle, false);
    gameObject()->SetLocalScale(normalScale);

    const std::string text = LocalizedString::GetString(title);
    if (eui::Label* label = lblChapterTitle.get()) label->SetText(text);
    if (TweLabel* label = championsTitle.get()) label->SetText(text);
    if (eui::Texture* picture = imgChapterIcon.get()) {
        ResourceLoaderManager::GetInstance()->LoadTexture2D(sprite_name);
        picture->SetTexture(sprite_name);
    }
    if (isChampionsLeague) {
        if (!_championEffect) {
            GameObject* light = LoadPopupEffect("fx_champions_league_light_map", gameObject());
            if (light) {
                light->SetLocalPosition(Vector3::Zero());
                RenderQueueModifier::SetSortingOrder(light, 15);
                SetLayerUnder(light, 8);
                _championEffect = Ref<GameObject>(light);
            }
        }
        SetActive(_championEffect.get(), true);
        Show(championsTitle, true);
        Show(championsBg, true);
        Show(chapterIconBg, false);
        SetActive(_effectIcon.get(), false);
        for (auto* part : {lblChapterTitle.get(), lblStarCount.get()})
            if (part) part->gameObject()->SetActive(false);
        for (auto* part : {decBg.get(), starSprite.get(), chapterNumBg.get()})
            if (part) part->gameObject()->SetActive(false);
        SetActive(trChapterNum.get(), false);
        OffAniIcon();
        return;
    }
    const std::vector<std::string> characters = RangeCharacters(chapter_num);
    for (size_t i = 0; i < lblChapterNum.size(); ++i)
        if (eui::Label* label = lblChapterNum[i].get()) label->SetText(characters[i]);
    if (eui::Label* label = lblStarCount.get()) label->SetText(star_count);
    OffAniIcon();
}

void UIChapterObj::OnAniIcon() {
    if (engine::anim::Animator* anim = animIcon.get(); anim && anim->isActiveAndEnabled())
        anim->SetBool("idle", true);
}

void UIChapterObj::OffAniIcon() {
    if (engine::anim::Animator* anim = animIcon.get(); anim && anim->isActiveAndEnabled())
        anim->SetBool("idle", false);
}

// ---- UIChapterItem ----

GameObject* UIChapterItem::Build(GameObject* parent, const std::string& name) {
    GameObject* row = GameObject::Create(name, parent);
    auto* widget = row->AddComponent<eui::Widget>();
    widget->SetDimensions(190, 330);
    row->AddComponent<eui::BoxCollider>();
    row->AddComponent<eui::Button>();
    BuildLook(row, kLookNames[0], -60.0f);
    BuildLook(row, kLookNames[1], -60.0f);
    BuildLook(row, kLookNames[2], 60.0f);
    BuildLook(row, kLookNames[3], 60.0f);
    row->AddComponent<UIChapterItem>()->AutoSetting();
    return row;
}

void UIChapterItem::AutoSetting() {
    GameObject* root = gameObject();
    btnClickItem = Ref<eui::Button>(root->GetComponent<eui::Button>());
    Ref<UIChapterObj>* looks[] = {&down_enable, &down_disable, &up_enable, &up_disable};
    for (int i = 0; i < 4; ++i) {
        *looks[i] = Find<UIChapterObj>(root, kLookNames[i]);
        if (UIChapterObj* look = looks[i]->get()) look->AutoSetting();
    }
    if (eui::Button* button = btnClickItem.get()) {
        button->onClick.clear();
        button->AddOnClick([this] { OnClickItem(); });
    }
    LanguageManager::SetListItemLocallize(root);
}

void UIChapterItem::HideLooks() {
    for (UIChapterObj* look : {down_enable.get(), down_disable.get(), up_enable.get(), up_disable.get()})
        if (look) look->gameObject()->SetActive(false);
}

std::string UIChapterItem::CurrentLookName() const {
    const UIChapterObj* current = _current_obj.get();
    return current && current->gameObject()->activeSelf() ? current->gameObject()->name() : std::string();
}

void UIChapterItem::SetData(int number, bool isChampionsLeague) {
    const StageDataManager* stages = StageDataManager::GetInstance();
    const int maxChapter = stages->GetMaxChapter();
    HideLooks();
    _current_obj = {};
    if (!isChampionsLeague && (number < 1 || number > maxChapter + 1)) return;  // an empty row

    const int head = LocalData::playerData ? LocalData::playerData->headChapter() : 1;
    // The look: locked beyond the head chapter; odd chapters low on the road, even ones high.
    const auto choose = [&](int chapter) {
        const bool locked = chapter > head;
        const bool lower = chapter % 2 == 1;
        return lower ? (locked ? down_disable : down_enable) : (locked ? up_disable : up_enable);
    };
    if (isChampionsLeague) {
        isChampionsLeagueItem = true;
        _current_obj = choose(chapterNum);
        if (UIChapterObj* look = _current_obj.get()) {
            look->gameObject()->SetActive(true);
            look->OnShow("6107", "chapter_league", "0", "0", true);
        }
        return;
    }
    chapterNum = number;
    isChampionsLeagueItem = false;
    const std::string format = LocalizedString::GetString("702", {std::to_string(number)});
    const std::string range = std::to_string(stages->GetStartStageIndex(number) + 1) + "~" +
                              std::to_string(stages->GetEndStageIndex(number) + 1);
    const int stars =
        LocalData::stageProcessData ? LocalData::stageProcessData->GetMyStarNumInChapter(number) : 0;
    const std::string starText = std::to_string(stars) + "/" + std::to_string(stages->GetMaxStar(number));
    const int bg = WorldMapMainBgId(number - 1) + 1;
    char picture[40];
    std::snprintf(picture, sizeof picture, "chapter_%02d%s", bg, number > head ? "_disable" : "");
    _current_obj = choose(number);
    if (UIChapterObj* look = _current_obj.get()) {
        look->gameObject()->SetActive(true);
        look->OnShow(format, picture, range, starText, false);
    }
}

void UIChapterItem::OnClickItem() {
    WorldMapScroll* map = WorldMapScroll::instance();
    const bool leagueOpen = LocalData::championsData && LocalData::championsData->IsOpenChampionsLeague();
    if (isChampionsLeagueItem) {
        engine::Trace::Event("select.tap", {{"chapter", -1}, {"stageIndex", -1}});
        if (map) map->MoveToStage_ChampionsLeague(-1, false, kMoveToStageSeconds, true);
    } else {
        if (chapterNum <= 0 || chapterNum > StageDataManager::GetInstance()->GetMaxChapter()) {
            engine::Trace::Event("select.tap", {{"chapter", chapterNum}, {"ignored", true}});
            return;
        }
        const int stageIndex = chapterNum * 15 - 15;
        engine::Trace::Event("select.tap",
                             {{"chapter", chapterNum}, {"stageIndex", stageIndex}, {"league", leagueOpen}});
        if (map && leagueOpen)
            map->MoveToStage_ChampionsLeague(stageIndex, false, kMoveToStageSeconds, true);
        else if (map)
            map->MoveToStage(stageIndex, false, kMoveToStageSeconds, true);
    }
    UIManager::GetInstance()->HidePanel(UI_VIEW::SelectMapPopup);
}

void UIChapterItem::OnMoveStart() {
    for (UIChapterObj* look : {down_enable.get(), down_disable.get(), up_enable.get(), up_disable.get()})
        if (look) look->OffAniIcon();
}

void UIChapterItem::OnMoveEnd(bool isCenter) {
    for (UIChapterObj* look : {down_enable.get(), down_disable.get(), up_enable.get(), up_disable.get()}) {
        if (!look) continue;
        if (isCenter)
            look->OnAniIcon();
        else
            look->OffAniIcon();
    }
}
