#pragma once

#include <map>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "ui/ScrollLists.h"
#include "ui/UIPnlView.h"
#include "worldmap/UIChapterItem.h"

// The chapter select (view SelectMapPopup): the chapters as a horizontal strip of rows along a
// road, ItemSize apart, dragged with momentum and snapped to the centre. On opening it glides to
// the head chapter; the centred chapter's foreground animation shows above and cross-fades when
// another comes to the centre; a tap on a row puts the world map on that chapter's first stage
// (or the league node) and closes the popup. Only the centred row and five on each side exist.
//
// Strip x is in UI units: row i sits at i x ItemSize under the centring component, so the strip
// at x = -i x ItemSize centres row i.
class SelectMapPopup : public UIPnlView {
public:
    static constexpr float ItemSize = 203.0f;
    static constexpr const char* kTemplateName = "SelectMapPopup";

    struct FrontSpineAnimation {
        engine::Ref<engine::anim::SkeletonAnimation> ani;
        void Clear() { ani = {}; }
    };

    engine::Ref<engine::ui::Button> btnClose;
    engine::Ref<engine::ui::Sprite> imgFrame;
    engine::Ref<UIScrollViewEx> scrollViewEx;
    engine::Ref<engine::ui::BoxCollider> colliderArea;
    engine::Ref<UICustomCenterOnChild> centerOnChild;
    engine::Ref<engine::ui::Sprite> imgBgRoad;
    engine::Ref<engine::ui::Sprite> imgBgRoadDisable;
    engine::Ref<engine::ui::Texture> dummyDepth_0;
    engine::Ref<engine::ui::Texture> dummyDepth_1;
    engine::Ref<engine::anim::SkeletonAnimation> _spineCompass;
    engine::Ref<engine::anim::SkeletonAnimation> _spineCharacter;
    engine::Vector3 bg_road_position;
    std::map<int, engine::Ref<UIChapterItem>> _loadedChapterItemDic;
    std::vector<engine::Ref<UIChapterItem>> _chapterItemList;
    bool _isMomentumMove = false;
    int _currentFrontIndex = -1;
    bool _changingOverlap = false;
    float _changingOverlapDuration = 1.0f;
    float _changingOverlapValue = 0.0f;
    FrontSpineAnimation _showForntSpine;
    FrontSpineAnimation _hideFrontSpine;

    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    engine::Routine ShowAnimation() override;
    void OnCompleteShowAction() override;
    engine::Routine HideAnimation() override;
    void OnDisable() override;
    void Update() override;

    int GetMaxChapterCount() const;
    void MoveHeadStageChapter();
    void MoveChapter(int index, float duration);
    void OnClickClose();
    void LoadChapterList();
    void OnClipMove();
    void OnDragStarted();
    void OnMomentumMove();
    void OnFinishCenter();
    void CompleteMoveChapter();
    void LoadFrontSpine(int chapterIndex, bool firstLoad);
    // The loaded row nearest the centre (smallest |world x|, the first on a tie), or null.
    UIChapterItem* GetCenterItem() const;
    float StripX() const;
    // A glide runs, or the opening glide is still to come.
    bool isGliding() const { return _glide.active || _pendingHeadMove; }

    static engine::GameObject* Build(engine::GameObject* parent);

private:
    struct Glide {
        bool active = false;
        float from = 0.0f;
        float to = 0.0f;
        float duration = 0.0f;
        float elapsed = 0.0f;
    };

    void UpdateScrollView(float x);
    void CompleteGlide();
    void DestroyRows();
    void SnapToNearest();
    void LoadCharacter();
    void LoadCompass();
    void OnCharacterComplete(engine::anim::TrackEntry& entry);
    engine::Routine FrontSpineRoutine(int chapterIndex, bool firstLoad);

    bool _isLoadedChapter = false;
    bool _pendingHeadMove = false;
    bool _snapping = false;
    bool _dragged = false;
    float _lastClipX = 1e9f;
    Glide _glide;
    engine::RoutineHandle _frontRoutine;
};
