#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Renderer.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Sprite.h"
#include "worldmap/WorldMapRecords.h"

class WorldMapScroll;
class WorldMapSetting;

// The scenery of the world-map wheel behind the stage nodes, from back to front: the sky (one
// sprite whose material blends three colours), the common background, the chapter's main
// background (skeletal animations at screen anchors, effects that may follow a bone), the
// chapter's ground sprite (with the grass on the league ground), the chapter's front animation and,
// at the map's end, the coming-soon animation.
//
// A chapter change cross-fades the sky, the ground and the front over 1.5 s of game time while the
// old main background plays its closing animation and the new one its opening; the neighbours'
// fronts and main-background animations are made ahead, one object of each kind every third
// eligible frame. Every cache is keyed by the layout id (mainBgId, groundId, frontId), since the
// chapter list repeats its layouts. The wheel owns one and calls it on a chapter change, at set-up
// and every frame; the operations keep the wheel's names.
//
// Sorting orders are the map's: widget depths under the map's panel for sprites, renderer orders
// (sorted the same way, RenderersAsWidgets) for animations and effects.
//
// Trace: "map.bg" {state, chapters: [hide, show]} at each change of the play state, "map.fade"
// {hide, show, from} when a cross-fade starts, "map.ahead" {kind, id} for each object made ahead.
class WorldMapBackground {
public:
    enum class ChangeEvent : int {
        None = 0,
        Wait_Show = 1,
        Show = 2,
        Show_Back = 3,
        Hide = 4,
        Hide_Back = 5,
        Hide_End = 6,
    };
    enum class CommingSoonState : int { Hide = 0, Show = 1 };

    // One animation made at run time.
    struct RunTimeWorldMapSpine {
        WorldMapSpineInfo::Type type = WorldMapSpineInfo::Type::Sky;
        engine::Vector3 postion;
        engine::Ref<engine::anim::SkeletonAnimation> ani;
        engine::Ref<engine::anim::Renderer> renderer;
    };

    static constexpr float kChangingOverlapDuration = 1.5f;
    static constexpr float kProgressRounding = 1e-4f;
    static constexpr float kShowSpineWaitDuration = 0.02f;
    static constexpr float kEffectStarTime = 0.9f;
    static constexpr float kEffectStarHeight = 108.0f;
    static constexpr float kEffectStarLeagueHeight = 166.0f;
    static constexpr int kEffectStarOrder = 29;
    static constexpr int kGrassKeyOffset = 1;  // the league grass is cached under ground id + 1
    static constexpr int kGroundOrder = 15;
    static constexpr int kGroundFadeOrder = 16;
    static constexpr int kGrassOrder = 17;
    static constexpr int kGrassFadeOrder = 18;
    static constexpr int kFrontOrder = 20;
    static constexpr int kFrontOverOrder = 21;
    static constexpr const char* kSkyShader = "LobbySky";
    static constexpr const char* kStartColor = "_StartColor";
    static constexpr const char* kMiddleColor = "_MiddleColor";
    static constexpr const char* kEndColor = "_EndColor";
    static constexpr const char* kCommingSoonName = "comingsoon";

    explicit WorldMapBackground(WorldMapScroll& wheel);
    ~WorldMapBackground();
    WorldMapBackground(const WorldMapBackground&) = delete;
    WorldMapBackground& operator=(const WorldMapBackground&) = delete;

    // Finds the containers under the map's root (the template's "skyBg", "commonBg/basic",
    // "mainBg/spines", "mainBg/effects", "bottom/ground", "bottom/ground1", "bottom/front").
    void Bind(engine::GameObject* root);
    // The wheel's set-up: destroys what the containers hold and empties the caches.
    void Reset();

    // ---- Sky ----
    void InitSkyBg();
    void LoadSkyColor(int hideChapterIndex, int showChapterIndex);
    void ChangingSky(float t);
    engine::Color SkyColor(const char* parameter) const;

    // ---- The chapter cross-fade ----
    void LoadCommonBackground();
    void ChangeChapterOverlap(int hideIndex, int showIndex);
    void UpdateChangeSkyBg();
    void ChangingOverlapObject(float t, int hideChapterIndex, int showChapterIndex);
    void EndChangeOverlapObject(int hideChapterIndex, int showChapterIndex);
    void EndChangeSky();
    // The wheel's chapter change: a running cross-fade ends at once in its final state.
    void EndRunningOverlap();
    // The immediate move to a stage: the show chapter's colours, no cross-fade.
    void JumpToChapter(int hideChapterIndex, int showChapterIndex);

    // ---- The background plays ----
    void ChangeChapterEvnet();
    void PlayIdle();
    void PlayShow();
    void PlayHide();
    void PlayShowBack();
    void PlayHideBack();
    void WaitShow();
    void LateUpdateChangeEvnet();
    void OnMainBgSpines(int c);
    void OffMainBgSpines(int c);
    void LoadMainBgSpines(int c);
    void UnLoadMainBgSpines();
    void UnLoadMainBgSpinesByIndex(int c);
    void SetBottomSpinePostion();
    void LoadChapterEffects(int c);
    void UnLoadChapterEffects(int c);
    RunTimeWorldMapSpine* FindSpine(int mainBgId, const std::string& spineName);

    // ---- Ground and front ----
    void LoadGroundSprite(int c);
    void LoadGroundSprite_ChampionsEtc(int c, int groundId);
    void UnLoadGroundSprite(int c);
    void LoadFrontSpines(int c);
    void PlayFrontIdle(int c, float alpha);
    void UnLoadFrontSpines(int c);

    // ---- Loading ahead ----
    void UpdateBackgroundLoadSpineData();
    bool BackgroundLoadFront();
    bool BackgroundMainBgSpine();

    // ---- Coming soon ----
    bool isLoadCommingsoon() const;
    void LoadCommingsoon();
    void PlayCommingsoon();
    void ReverseCommingsoon();
    void HideCommingSoonAni();
    void OnVisibleCommingsoon();
    void OnEndedAnimation(engine::anim::TrackEntry& entry);
    CommingSoonState comminSoonState() const { return _comminSoonState; }
    engine::anim::SkeletonAnimation* commingSoonAni() const { return _commingSoonAni.get(); }

    // ---- Pause ----
    void PauseSpineAnimations();
    void ResumeSpineAnimation();
    bool pauseAnimation = false;

    // ---- Id lookups ----
    int GetMainBgId(int c) const;
    int GetGroundId(int c) const;
    int GetFrontId(int c) const;
    const MainBgData* GetCurrentBgData() const;

    // ---- State for the checks ----
    ChangeEvent changeEvent() const { return _changeEvent; }
    static const char* ChangeEventName(ChangeEvent state);
    bool changingOverlap() const { return _changingOverlap; }
    float changingOverlapValue() const { return _changingOverlapValue; }
    engine::ui::Sprite* GroundSprite(int groundId) const;
    engine::ui::Sprite* cloud() const { return cloud_renderer.get(); }
    const RunTimeWorldMapSpine* FrontSpine(int frontId) const;
    const std::vector<RunTimeWorldMapSpine>* MainBgSpines(int mainBgId) const;
    const std::vector<engine::Ref<engine::GameObject>>* MainBgEffects(int mainBgId) const;
    size_t backgroundLoadedCount() const { return _backgroundLoadMainBgSpine.size(); }
    engine::GameObject* effectStar() const { return _effectStar.get(); }
    // Destroys the chapter-change effect (the map shown again starts without it).
    void DestroyEffectStar();
    engine::anim::SpriteRenderer* spriteSkyBg() const { return _spriteSkyBg.get(); }
    const std::shared_ptr<engine::anim::Material>& matSkyBg() const { return _matSkyBg; }
    // The sky sprite's shared material, as the template gave it.
    const std::shared_ptr<engine::anim::Material>& sharedSkyMaterial() const { return _sharedSkyMaterial; }

private:
    ::WorldMapSetting* Setting() const;
    bool IsValid(int c) const;
    int ChapterCount() const;
    bool LeagueOpen() const;
    void SetState(ChangeEvent state);
    // Sets the animation on track 0 of every non-front animation of the background (none for
    // Front entries), with the track's and the pause's time scale; the first one's track is
    // followed.
    void PlayAll(std::vector<RunTimeWorldMapSpine>& spines, const char* name, bool loop,
                 float trackTimeScale);
    float TrackTime() const;
    float TrackEnd() const;
    engine::GameObject* LoadSpine(const std::string& name, engine::GameObject* parent);
    engine::Vector3 AnchorPoint(WorldMapSpineInfo::Anchor anchor) const;
    void Activate(engine::ui::Sprite* sprite, int order, float alpha);
    void ActivateFront(RunTimeWorldMapSpine& front, int order, float alpha);
    engine::Routine EnableMeshesNextFrame(int c);
    engine::Routine CallAfter(float seconds, void (WorldMapBackground::*call)());
    bool MakeAheadFor(int c);

    WorldMapScroll& _wheel;
    engine::Ref<engine::GameObject> _sky;
    engine::Ref<engine::GameObject> transCommonBasicBg;
    engine::Ref<engine::GameObject> transMainBgSpines;
    engine::Ref<engine::GameObject> transMainBgEffects;
    engine::Ref<engine::GameObject> transGround;
    engine::Ref<engine::GameObject> transGround1;
    engine::Ref<engine::GameObject> transFront;

    engine::Ref<engine::anim::SpriteRenderer> _spriteSkyBg;
    std::shared_ptr<engine::anim::Material> _matSkyBg;
    std::shared_ptr<engine::anim::Material> _sharedSkyMaterial;
    engine::Color _hideStartColor, _hideMiddleColor, _hideEndColor;
    engine::Color _showStartColor, _showMiddleColor, _showEndColor;
    bool _changingOverlap = false;
    float _changingOverlapValue = 0.0f;
    int _hideOverlapChapterIndex = -1;
    int _showOverlapChapterIndex = 0;

    engine::Ref<engine::ui::Sprite> cloud_renderer;
    bool _cloudTouched = false;
    std::map<int, engine::Ref<engine::ui::Sprite>> _groundSpriteDic;
    std::map<int, RunTimeWorldMapSpine> _frontSpineDic;
    std::map<int, std::vector<RunTimeWorldMapSpine>> _mainBgSpineDic;
    std::map<int, std::vector<engine::Ref<engine::GameObject>>> _mainBgEffectDic;
    std::map<std::string, engine::Ref<engine::GameObject>> _backgroundLoadMainBgSpine;
    int _waitLoadFrontSpineFrame = 0;
    int _waitLoadMainSpineFrame = 0;

    ChangeEvent _changeEvent = ChangeEvent::None;
    std::shared_ptr<engine::anim::TrackEntry> _playTrackEntry;
    int _showSpineChapterIndex = 0;
    int _hideSpineChapterIndex = 0;
    float _showSpineTime = 0.0f;
    float _hideSpineTime = 0.0f;
    float _showSpineWaitTime = 0.0f;
    engine::Ref<engine::GameObject> _effectStar;
    bool isEffectFirst = false;

    CommingSoonState _comminSoonState = CommingSoonState::Hide;
    engine::Ref<engine::anim::SkeletonAnimation> _commingSoonAni;
};
