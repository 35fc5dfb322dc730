/*
 * Shows the chapters as a horizontal strip of rows that glides to the player's head chapter, with
 * a road beneath and an animation above for the centred chapter. Opening resets the strip and
 * starts a glide; dragging cancels it, and once the strip stops, the nearest row springs to the
 * centre. Both routes end in the same completion step, which updates the rows and cross-fades the
 * front animation. The strip's local x is the shared state: it decides which rows exist and where
 * road and touch area sit. Disabling destroys the rows and front animations but keeps the
 * character and compass for the next opening.
 */
#include "worldmap/SelectMapPopup.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/ResourceLoaderManager.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/StageDataManager.h"
#include "engine/anim/Renderer.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/Ease.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UIRoot.h"
#include "fx/SoundManager.h"
#include "social/ChampionsLeagueData.h"
#include "ui/ButtonBinding.h"
#include "ui/PopupViewTemplates.h"
#include "ui/RenderQueueModifier.h"
#include "ui/UIManager.h"
#include "worldmap/WorldMapScroll.h"
#include "worldmap/WorldMapSetting.h"
#include "worldmap/WorldMapUtil.h"

namespace eui = engine::ui;
using engine::GameObject;
using engine::Ref;
using engine::Vector3;

namespace {

// Gives an empty reference both when the path is missing and when the object lacks the component,
// which is why the users of these parts test them first.
template <class T>
Ref<T> PartOf(const GameObject* root, const char* path) {
    GameObject* object = root->Find(path);
    return Ref<T>(object ? object->GetComponent<T>() : nullptr);
}

constexpr float kGlideSeconds = 0.5f;
constexpr float kRoadTile = 406.0f;
// At most 11 rows exist at a time: the centred one and five on either side.
constexpr int kRowsEachSide = 5;
constexpr float kStripY = -60.0f;
constexpr float kClipWidth = 640.0f;
constexpr float kClipHeight = 420.0f;

bool LeagueOpen() {
    return LocalData::championsData && LocalData::championsData->IsOpenChampionsLeague();
}

bool LeagueAttended() {
    return LocalData::championsData && LocalData::championsData->IsAttendChampionsLeague();
}

// Null when there is no world map or it has no setting; callers then fall back to values of their
// own. The cast is there because the accessor is called through a non-const pointer.
const WorldMapSetting* Layout() {
    if (const WorldMapScroll* map = WorldMapScroll::instance())
        if (const WorldMapSetting* setting = const_cast<WorldMapScroll*>(map)->WorldMapSetting())
            return setting;
    return nullptr;
}

float WidthFactor() {
    return UIManager::GetInstance()->GetScaleWidth();
}

// Replaces the whole colour with white at the given alpha, so a tint set elsewhere would be lost.
// Null is accepted, which lets the fade run with one animation missing.
void SetAlpha(engine::anim::SkeletonAnimation* spine, float alpha) {
    if (spine) spine->skeleton().color = engine::Color{1.0f, 1.0f, 1.0f, alpha};
}

}  // namespace

// Creates the object tree only. AutoSetting finds the parts again by these names and paths, so
// renaming one here leaves its reference empty there.
GameObject* SelectMapPopup::Build(GameObject* parent) {
    using popup_template::AddButton;
    using popup_template::AddSprite;
    GameObject* root = popup_template::MakeRoot(kTemplateName, parent);
    root->AddComponent<SelectMapPopup>();
    AddSprite(root, "imgFrame", Vector3::Zero(), 640, 760, 0)->SetSpriteName("minimap_frame");
    GameObject* roadFrame = GameObject::Create("roadFrame", root);
    roadFrame->SetLocalPosition({0.0f, kStripY, 0.0f});
    AddSprite(roadFrame, "bg_road", Vector3::Zero(), 812, 60, 1)->SetSpriteName("minimap_road");
    // One depth above the normal road, so the locked look covers it where the two overlap.
    AddSprite(roadFrame, "bg_road_disable", Vector3::Zero(), 812, 60, 2)
        ->SetSpriteName("minimap_road_disable");

    // The strip: a clipped panel that the scroll view moves; its rows sit under the centring
    // component, and its touch area follows the window.
    GameObject* strip = GameObject::Create("scrollView", root);
    strip->SetLocalPosition({0.0f, kStripY, 0.0f});
    auto* panel = strip->AddComponent<eui::Panel>();
    panel->depth = 1;
    panel->clipping = eui::Clipping::SoftClip;
    panel->SetClipRegion({0.0f, 0.0f}, {kClipWidth, kClipHeight});
    auto* view = strip->AddComponent<UIScrollViewEx>();
    view->movement = eui::ScrollView::Movement::Horizontal;
    view->dragEffect = eui::ScrollView::DragEffect::Momentum;
    view->restrictWithinPanel = true;
    GameObject* area = GameObject::Create("scrollArea", strip);
    auto* areaWidget = area->AddComponent<eui::Widget>();
    areaWidget->SetDimensions(static_cast<int>(kClipWidth), static_cast<int>(kClipHeight));
    area->AddComponent<eui::BoxCollider>();
    GameObject* center = GameObject::Create("CenterOnChild", strip);
    center->AddComponent<UICustomCenterOnChild>();

    for (const char* name : {"dummy_depth_0", "dummy_depth_1"}) {
        GameObject* dummy = GameObject::Create(name, root);
        dummy->AddComponent<eui::Texture>()->SetDimensions(2, 2);
    }
    AddButton(root, "btnClose", {270.0f, 350.0f, 0.0f}, 64, 64, nullptr);
    popup_template::AddShowHideTweens(root);
    return root;
}

void SelectMapPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::SelectMapPopup;
    GameObject* root = gameObject();
    btnClose = Ref<eui::Button>(BindButton(this, "btnClose", &SelectMapPopup::OnClickClose));
    imgFrame = PartOf<eui::Sprite>(root, "imgFrame");
    scrollViewEx = PartOf<UIScrollViewEx>(root, "scrollView");
    colliderArea = PartOf<eui::BoxCollider>(root, "scrollView/scrollArea");
    centerOnChild = PartOf<UICustomCenterOnChild>(root, "scrollView/CenterOnChild");
    imgBgRoad = PartOf<eui::Sprite>(root, "roadFrame/bg_road");
    imgBgRoadDisable = PartOf<eui::Sprite>(root, "roadFrame/bg_road_disable");
    dummyDepth_0 = PartOf<eui::Texture>(root, "dummy_depth_0");
    dummyDepth_1 = PartOf<eui::Texture>(root, "dummy_depth_1");
    // The frame and the strip's window widen with the screen.
    const float factor = WidthFactor();
    if (eui::Sprite* frame = imgFrame.get())
        frame->SetDimensions(static_cast<int>(std::lround(static_cast<float>(frame->width()) * factor)),
                             frame->height());
    // Only the width follows the screen: a factor of 1.25 makes the window 800 wide, and its
    // height stays 420.
    if (eui::Panel* panel = scrollViewEx ? scrollViewEx->panel() : nullptr)
        panel->SetClipRegion({0.0f, 0.0f}, {factor * kClipWidth, kClipHeight});
    (void)root;
}

// The number of rows on the strip. With the league open, every chapter of the layout counts;
// otherwise the last chapter is held between 1 and the layout's count. A last chapter of 12 with
// 10 in the layout gives 10, and a last chapter of 0 without a layout gives 1.
int SelectMapPopup::GetMaxChapterCount() const {
    const WorldMapSetting* layout = Layout();
    const int wheelChapters = layout ? layout->GetChapterCount() : 0;
    if (LeagueOpen() && wheelChapters > 0) return wheelChapters;
    const int last = StageDataManager::GetInstance()->GetMaxChapter();
    // The inner max keeps the upper limit from falling below 1, which std::clamp requires.
    return std::clamp(last, 1, std::max(1, wheelChapters > 0 ? wheelChapters : last));
}

// Zero puts the first chapter in the centre, and the value falls as the strip advances: index 3 is
// centred at -3 * ItemSize.
float SelectMapPopup::StripX() const {
    const UIScrollViewEx* view = scrollViewEx.get();
    return view ? view->gameObject()->localPosition().x : 0.0f;
}

void SelectMapPopup::Show(const VIEW_OPTIONS& showOptions) {
    _pendingHeadMove = true;
    UIPnlView::Show(showOptions);
    for (const auto& panel : panels)
        if (panel) panel->sortingOrder += 10;
    // Without the animation the steps of ShowAnimation are done here at once, minus its frame
    // waits and the character's "start" animation.
    if (!showOptions.isShowAnimation) {
        LoadChapterList();
        if (!_spineCharacter) LoadCharacter();
        MoveHeadStageChapter();
    }
}

// Rows are built before the popup's show animation runs, so they are visible during it. The glide
// to the head chapter starts only after that animation has ended.
engine::Routine SelectMapPopup::ShowAnimation() {
    LoadChapterList();
    // The character survives closing, so only the first opening loads it, with a frame's pause
    // before and after.
    if (!_spineCharacter) {
        co_await engine::WaitEndOfFrame{};
        LoadCharacter();
        co_await engine::WaitEndOfFrame{};
    }
    if (engine::anim::SkeletonAnimation* character = _spineCharacter.get())
        character->state().SetAnimation(0, "start", false);
    co_await UIPnlView::ShowAnimation();
    MoveHeadStageChapter();
}

// The character changes from its one-shot "start" to the looping "idle" once the show action is
// complete.
void SelectMapPopup::OnCompleteShowAction() {
    UIPnlView::OnCompleteShowAction();
    LoadCompass();
    if (engine::anim::SkeletonAnimation* character = _spineCharacter.get())
        character->state().SetAnimation(0, "idle", true);
}

engine::Routine SelectMapPopup::HideAnimation() {
    if (engine::anim::SkeletonAnimation* character = _spineCharacter.get())
        character->state().SetAnimation(0, "end", false);
    co_await UIPnlView::HideAnimation();
}

void SelectMapPopup::LoadCharacter() {
    GameObject* frame = imgFrame ? imgFrame->gameObject() : gameObject();
    GameObject* object = LoadPopupSpine("Lobby_minimap_character", frame);
    if (!object) return;
    // The offset is added to the position the loaded object already has. Only its x part scales
    // with the screen width.
    object->SetLocalPosition(object->localPosition() + Vector3{WidthFactor() * 190.0f, 442.0f, 0.0f});
    RenderQueueModifier::SetSortingOrder(object, 5);
    _spineCharacter =
        Ref<engine::anim::SkeletonAnimation>(object->GetComponent<engine::anim::SkeletonAnimation>());
    if (engine::anim::SkeletonAnimation* character = _spineCharacter.get()) {
        // Cleared first so that this popup's handler is the only one on the event.
        character->state().Complete.Clear();
        character->state().Complete.Add(
            [this](engine::anim::TrackEntry& entry) { OnCharacterComplete(entry); });
    }
}

// Runs each time an animation loop completes and alternates between the two idles. Completions of
// "start" and "end" match neither name and change nothing.
void SelectMapPopup::OnCharacterComplete(engine::anim::TrackEntry& entry) {
    engine::anim::SkeletonAnimation* character = _spineCharacter.get();
    if (!character) return;
    if (entry.animationName() == "idle") {
        // The longer it has idled, the likelier the second idle.
        const int r = engine::World::Current().random().Range(0, 100);
        const int whole = static_cast<int>(entry.trackTime());
        const int end = static_cast<int>(entry.duration());
        // Both times are cut to whole seconds, so the loop count is approximate. A duration under
        // one second gives 0 here instead of a division by zero.
        const int loops = end > 0 ? whole / end : 0;
        // One loop gives a limit of 0, so the first pass never switches. Two loops give 30, three
        // give 60, and five give 120, which is above every roll.
        if (r < loops * 30 - 30) character->state().SetAnimation(0, "idle2", true);
    } else if (entry.animationName() == "idle2") {
        // Although started as looping, the second idle plays through just once, because its first
        // completion leads back here.
        character->state().SetAnimation(0, "idle", true);
    }
}

void SelectMapPopup::LoadCompass() {
    // A compass left from an earlier opening is reused; only its sorting order is set again, just
    // above the frame.
    if (_spineCompass) {
        if (imgFrame) RenderQueueModifier::SetSortingOrder(_spineCompass->gameObject(), imgFrame->depth + 1);
        return;
    }
    GameObject* frame = imgFrame ? imgFrame->gameObject() : gameObject();
    GameObject* object = LoadPopupSpine("Lobby_minimap_compass", frame);
    if (!object) return;
    object->SetLocalPosition(object->localPosition() + Vector3{WidthFactor() * -220.0f, 350.0f, 0.0f});
    RenderQueueModifier::AddToObject(object, imgFrame.get(), RenderQueueModifier::RenderType::FRONT,
                                     rootPanel ? rootPanel->sortingOrder : 0);
    _spineCompass =
        Ref<engine::anim::SkeletonAnimation>(object->GetComponent<engine::anim::SkeletonAnimation>());
    if (engine::anim::SkeletonAnimation* compass = _spineCompass.get())
        compass->state().SetAnimation(0, "animation", true);
}

// Puts the strip back at the first chapter on every opening. Bounds, road size and callbacks are
// set on the first call only, while the front animation and rows are made anew each time because
// OnDisable destroyed them.
void SelectMapPopup::LoadChapterList() {
    UIScrollViewEx* view = scrollViewEx.get();
    if (!view) return;
    // Back to the start: the strip at x 0, its clip offset with it, no spring.
    view->DisableSpring();
    GameObject* strip = view->gameObject();
    const Vector3 at = strip->localPosition();
    strip->SetLocalPosition({0.0f, at.y, at.z});
    if (eui::Panel* panel = view->panel()) panel->clipOffset = {0.0f, panel->clipOffset.y};
    _glide = {};
    const int n = GetMaxChapterCount();
    const float factor = WidthFactor();
    if (!_isLoadedChapter) {
        const float y = at.y;
        // The range runs from half a window left of the first row to half a window right of the
        // last. With a strip y of -60 the vertical limits are -270 and 270.
        view->SetBounds(eui::Rect{factor * -320.0f, -std::fabs(y) - kClipHeight / 2.0f,
                                  static_cast<float>(n) * ItemSize - ItemSize + factor * 320.0f,
                                  std::fabs(y) + kClipHeight / 2.0f});
        // One road tile per two chapters, rounded up, plus one spare: 7 chapters give 4 + 1 tiles,
        // 2030 wide, and 10 give 5 + 1, 2436 wide.
        const int roadWidth = static_cast<int>((std::ceil(static_cast<float>(n) / 2.0f) + 1.0f) * kRoadTile);
        for (eui::Sprite* road : {imgBgRoad.get(), imgBgRoadDisable.get()})
            if (road) road->SetDimensions(roadWidth, road->height());
        if (imgBgRoad) bg_road_position = imgBgRoad->gameObject()->localPosition();
        if (imgBgRoadDisable) imgBgRoadDisable->gameObject()->SetActive(true);
        view->onDragStarted = [this] { OnDragStarted(); };
        view->onMomentumMove = [this] { OnMomentumMove(); };
        // Only a stop that follows a drag snaps. The flags keep the end of a glide, or of the
        // snap's own spring, from starting another one.
        view->onStoppedMoving = [this] {
            if (_dragged && !_snapping) SnapToNearest();
        };
        if (UICustomCenterOnChild* center = centerOnChild.get())
            center->onFinished = [this] { OnFinishCenter(); };
    }
    _isLoadedChapter = true;
    // The first chapter's animation appears at full alpha at once; the glide's completion later
    // fades to the centred chapter's.
    LoadFrontSpine(0, true);
    _lastClipX = std::numeric_limits<float>::quiet_NaN();
    // Fills the strip for x 0 right away: indices 0 to 5, or fewer when there are fewer chapters.
    OnClipMove();
}

// Brings everything that depends on the strip's x up to date, then removes rows outside the window
// and builds the missing ones. Rows still in range are kept, so a small move costs little.
void SelectMapPopup::OnClipMove() {
    const float x = StripX();
    // Recorded so that Update calls this again only after the strip has moved.
    _lastClipX = x;
    // The road follows the strip; the part beyond the head chapter looks locked.
    if (eui::Sprite* road = imgBgRoad.get())
        road->gameObject()->SetLocalPosition({x - 480.0f, bg_road_position.y, 0.0f});
    const float roadX = x - 480.0f;
    const int head = LocalData::playerData ? LocalData::playerData->headChapter() : 1;
    // The locked part starts an even number of items along the road: 4 for head chapter 3, and 6
    // for head chapters 4 and 5.
    const float lockedX = roadX + static_cast<float>(head % 2 == 1 ? head + 1 : head + 2) * ItemSize;
    if (eui::Sprite* locked = imgBgRoadDisable.get())
        locked->gameObject()->SetLocalPosition({lockedX, bg_road_position.y, 0.0f});
    // The touch area is a child of the strip, so the opposite offset cancels the movement and
    // holds it over the window.
    if (eui::BoxCollider* area = colliderArea.get()) area->gameObject()->SetLocalPosition({-x, 0.0f, 0.0f});

    const int n = GetMaxChapterCount();
    // The centred index with its sign reversed. At x = -7 * ItemSize this is -7, so the rows run
    // from 2 to 12, cut at the last chapter.
    const int c = static_cast<int>(std::lround(x / ItemSize));
    const int first = std::max(0, -c - kRowsEachSide);
    const int last = std::min(kRowsEachSide - c, n - 1);
    for (auto it = _loadedChapterItemDic.begin(); it != _loadedChapterItemDic.end();) {
        if (it->first < first || it->first > last || !it->second) {
            if (UIChapterItem* row = it->second.get()) engine::Destroy(row->gameObject());
            // The list is matched by pointer. For a row that is already gone both sides are null,
            // so dead entries are dropped as well.
            std::erase_if(_chapterItemList,
                          [&](const Ref<UIChapterItem>& r) { return r.get() == it->second.get(); });
            it = _loadedChapterItemDic.erase(it);
        } else {
            ++it;
        }
    }
    GameObject* parent = centerOnChild ? centerOnChild->gameObject() : nullptr;
    if (!parent) return;
    const bool league = LeagueOpen();
    for (int index = first; index <= last; ++index) {
        if (_loadedChapterItemDic.count(index)) continue;
        GameObject* object = UIChapterItem::Build(parent, std::to_string(index));
        object->SetLocalPosition({static_cast<float>(index) * ItemSize, 0.0f, 0.0f});
        object->SetActive(true);
        UIChapterItem* row = object->GetComponent<UIChapterItem>();
        // Rows take a 1-based chapter number while the dictionary uses the 0-based index. Only the
        // last row can be the league's, and only while the league is open.
        row->SetData(index + 1, league && index == n - 1);
        _loadedChapterItemDic[index] = Ref<UIChapterItem>(row);
        // The dictionary answers which indices exist, and the list serves the walks over rows;
        // both must gain and lose a row together.
        _chapterItemList.emplace_back(row);
    }
}

void SelectMapPopup::Update() {
    if (!_isLoadedChapter) return;
    // The glide moves the strip before the position check below, so rows and road catch up in the
    // same frame.
    if (_glide.active) {
        _glide.elapsed += engine::Time::deltaTime();
        // A duration of zero counts as finished, which avoids the division.
        const float t = _glide.duration > 0.0f ? std::min(1.0f, _glide.elapsed / _glide.duration) : 1.0f;
        UpdateScrollView(_glide.from + (_glide.to - _glide.from) * eui::EaseValue(eui::Ease::InOutCubic, t));
        if (t >= 1.0f) CompleteGlide();
    }
    if (StripX() != _lastClipX) OnClipMove();
    // Cross-fades the two front animations: at 0.25 the old one has alpha 0.75 and the new one
    // 0.25. At the end the old object is destroyed and the new one is set to full alpha, since the
    // last step may jump past 1.
    if (_changingOverlap) {
        _changingOverlapValue += engine::Time::deltaTime() / _changingOverlapDuration;
        if (_changingOverlapValue < 1.0f - 1e-4f) {
            SetAlpha(_hideFrontSpine.ani.get(), 1.0f - _changingOverlapValue);
            SetAlpha(_showForntSpine.ani.get(), _changingOverlapValue);
        } else {
            _changingOverlap = false;
            if (engine::anim::SkeletonAnimation* old = _hideFrontSpine.ani.get())
                engine::Destroy(old->gameObject());
            _hideFrontSpine.Clear();
            if (engine::anim::SkeletonAnimation* shown = _showForntSpine.ani.get()) {
                SetAlpha(shown, 1.0f);
                RenderQueueModifier::SetSortingOrder(shown->gameObject(), 3);
            }
            engine::Trace::Event("select.front", {{"state", "shown"}, {"chapter", _currentFrontIndex}});
        }
    }
}

// Takes an absolute position and turns it into the relative move the scroll view expects: from
// -200 to -500 is a move of -300.
void SelectMapPopup::UpdateScrollView(float x) {
    if (UIScrollViewEx* view = scrollViewEx.get()) view->MoveRelative({x - StripX(), 0.0f, 0.0f});
}

void SelectMapPopup::MoveHeadStageChapter() {
    _pendingHeadMove = false;
    const int head = LocalData::playerData ? LocalData::playerData->headChapter() : 1;
    // Head chapter 4 has index 3. A player who attends the league is taken one row further, to
    // index 4.
    MoveChapter(LeagueAttended() ? head : head - 1, kGlideSeconds);
}

void SelectMapPopup::MoveChapter(int index, float duration) {
    const float target = static_cast<float>(index) * -ItemSize;
    engine::Trace::Event("select.move",
                         {{"index", index}, {"duration", duration}, {"sound", duration > 0.0f && index > 0}});
    // An immediate move updates the rows itself and returns without the completion step, so the
    // front animation stays as it was.
    if (duration <= 0.0f) {
        UpdateScrollView(target);
        OnClipMove();
        return;
    }
    if (index > 0) SoundManager::PlayEffectSound(EffectSound::sound_ui_minimap_scroll);
    // A spring still running would pull the strip against the glide.
    if (UIScrollViewEx* view = scrollViewEx.get()) view->DisableSpring();
    _glide = Glide{true, StripX(), target, duration, 0.0f};
}

void SelectMapPopup::CompleteGlide() {
    _glide.active = false;
    CompleteMoveChapter();
}

// Compares world x with 0, the middle of the screen, so the strip's own offset needs no separate
// treatment. Rows already being destroyed are skipped, and null comes back when none is left.
UIChapterItem* SelectMapPopup::GetCenterItem() const {
    UIChapterItem* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const Ref<UIChapterItem>& ref : _chapterItemList) {
        UIChapterItem* row = ref.get();
        if (!row || row->gameObject()->isDestroying()) continue;
        const float distance = std::fabs(row->gameObject()->position().x);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = row;
        }
    }
    return best;
}

// The common end of a glide and of a snap. Every row is told whether it is the centred one; with
// no row at all, the trace reports chapter 0.
void SelectMapPopup::CompleteMoveChapter() {
    UIChapterItem* center = GetCenterItem();
    if (center) LoadFrontSpine(center->chapterNum - 1, false);
    for (const Ref<UIChapterItem>& row : _chapterItemList)
        if (row) row->OnMoveEnd(row.get() == center);
    engine::Trace::Event("select.center", {{"chapter", center ? center->chapterNum : 0}});
}

void SelectMapPopup::OnDragStarted() {
    _dragged = true;
    // The finger takes over from a running glide, which then never reaches its completion step;
    // the snap after the drag does that work instead.
    _glide.active = false;
    for (const Ref<UIChapterItem>& row : _chapterItemList)
        if (row) row->OnMoveStart();
    _isMomentumMove = false;
}

void SelectMapPopup::OnMomentumMove() {
    // The callback may come repeatedly during one throw, and the flag limits the sound to once. A
    // new drag or a finished snap re-arms it.
    if (_isMomentumMove) return;
    _isMomentumMove = true;
    SoundManager::PlayEffectSound(EffectSound::sound_ui_minimap_scroll);
}

void SelectMapPopup::SnapToNearest() {
    // The row nearest the window's centre comes to it with the scroll view's spring.
    UIChapterItem* center = GetCenterItem();
    UICustomCenterOnChild* centring = centerOnChild.get();
    if (!center || !centring) return;
    // Set before the spring starts, so a stop reported while it runs does not snap again.
    _snapping = true;
    centring->CenterOn(center->gameObject());
}

void SelectMapPopup::OnFinishCenter() {
    _snapping = false;
    _dragged = false;
    _isMomentumMove = false;
    CompleteMoveChapter();
}

void SelectMapPopup::LoadFrontSpine(int chapterIndex, bool firstLoad) {
    const int n = GetMaxChapterCount();
    // An index off the strip is ignored, and so is the one already requested, so returning to the
    // same row restarts no fade.
    if (chapterIndex < 0 || chapterIndex > n - 1 || chapterIndex == _currentFrontIndex) return;
    _currentFrontIndex = chapterIndex;
    _frontRoutine = StartCoroutine(FrontSpineRoutine(chapterIndex, firstLoad));
}

// Moves the shown animation to the outgoing slot, loads the new one and lets Update fade between
// them. If the new asset cannot be loaded, the fade still runs and removes the old one.
engine::Routine SelectMapPopup::FrontSpineRoutine(int chapterIndex, bool firstLoad) {
    // The shown animation retires; one still fading out goes at once.
    if (engine::anim::SkeletonAnimation* old = _hideFrontSpine.ani.get()) engine::Destroy(old->gameObject());
    _hideFrontSpine.Clear();
    _changingOverlap = false;
    if (engine::anim::SkeletonAnimation* shown = _showForntSpine.ani.get()) {
        // The outgoing animation goes to order 4, above the incoming one at 3, so it fades away to
        // reveal it.
        RenderQueueModifier::SetSortingOrder(shown->gameObject(), 4);
        SetAlpha(shown, 1.0f);
        _hideFrontSpine = _showForntSpine;
    }
    _showForntSpine.Clear();
    co_await engine::WaitEndOfFrame{};

    const WorldMapSetting* layout = Layout();
    // Without a layout the front id is simply the 1-based chapter number.
    const int frontId = layout ? layout->GetFrontId(chapterIndex) : chapterIndex + 1;
    const std::string asset = WorldMapUtil::GetFrontSpineInfo(frontId).spineName;
    GameObject* object = LoadPopupSpine(asset, gameObject());
    if (object) {
        RenderQueueModifier::SetSortingOrder(object, 3);
        object->SetName(asset);
        object->SetLocalPosition({0.0f, 475.0f, 0.0f});
        const Vector3 s = object->localScale();
        const float factor = WidthFactor();
        object->SetLocalScale({s.x * factor, s.y * factor, s.z});
        _showForntSpine.ani =
            Ref<engine::anim::SkeletonAnimation>(object->GetComponent<engine::anim::SkeletonAnimation>());
        if (engine::anim::SkeletonAnimation* spine = _showForntSpine.ani.get()) {
            spine->state().AddAnimation(0, "idle", true, 0.0f);
            // The first animation has nothing to fade from and starts opaque; later ones start
            // invisible and Update raises them.
            SetAlpha(spine, firstLoad ? 1.0f : 0.0f);
        }
    }
    engine::Trace::Event("select.front", {{"state", firstLoad ? "shown" : "fading"},
                                          {"chapter", chapterIndex},
                                          {"asset", object ? asset : std::string()}});
    co_await engine::WaitEndOfFrame{};
    if (!firstLoad) {
        // The fade starts from zero one frame after the load, so the new animation has had a frame
        // before it begins to show.
        _changingOverlapValue = 0.0f;
        _changingOverlap = true;
    }
}

void SelectMapPopup::DestroyRows() {
    for (const Ref<UIChapterItem>& row : _chapterItemList)
        if (row) engine::Destroy(row->gameObject());
    _chapterItemList.clear();
    _loadedChapterItemDic.clear();
}

void SelectMapPopup::OnClickClose() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    UIManager::GetInstance()->HidePanel(viewType);
}

void SelectMapPopup::OnDisable() {
    // Without this reset, the next opening's request for index 0 could match the old index and be
    // refused, leaving no front animation.
    _currentFrontIndex = -1;
    _pendingHeadMove = false;
    _glide = {};
    _changingOverlap = false;
    DestroyRows();
    // Both slots are cleared, as the popup may close in the middle of a fade with two animations
    // alive.
    if (engine::anim::SkeletonAnimation* shown = _showForntSpine.ani.get())
        engine::Destroy(shown->gameObject());
    _showForntSpine.Clear();
    if (engine::anim::SkeletonAnimation* old = _hideFrontSpine.ani.get()) engine::Destroy(old->gameObject());
    _hideFrontSpine.Clear();
}
