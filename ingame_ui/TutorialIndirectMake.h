#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Object.h"
#include "ingame_ui/TutorialSetting.h"

class EffectControl;
class IngameCandyNumberImage;
class TutorialBalance;
class TutorialObject;
namespace engine::anim {
class Animator;
class SkeletonAnimation;
struct AnimationEventData;
}  // namespace engine::anim

// A tutorial demo board: a small grid of piece animations with a pointing hand, removal effects
// and one gimmick's objects, played by its own timeline (the animator on its root, timed by the
// animation table). The timeline drives the board in two ways: its keyed values "_allCandyAlpha",
// "_numAlpha", "_vineAlpha" (and the balance's "_leftSize", "_rightSize", "_alpha") set the
// fields below, which the components apply every frame (-1: not driven); its events call the
// board's operations by name with the event's text (Dispatch; trace "demo.event" {op, arg}).
//
// A cell argument is "row,column" (decimal integers) and names index row + column x rows; a cell
// off the grid, a number that is not a decimal integer or an argument of the wrong shape does
// nothing, and a list ("/"-joined) ends at its first such item or at a cell without a piece.
//
// The builders (AllMake, DeleteSpine) make and remove the board's pieces from its grid
// description through the resource loader. Children (Build): "Candys" (holders
// "CandyPos_<row>_<column>" with a TutorialObject), "Hand", "EffectRemoveCandys" (holders
// "EffectPos_<row>_<column>"), "Event" ("Left", "Right", "Vine", "Flower", the sprite "Check",
// "WormholeBottom"/"WormholeTop" each with "Clip") and "TutorialBalance".
class TutorialIndirectMake : public engine::Component {
public:
    static constexpr const char* _foldSpine = "Assets/~AssetbundleResource/Spine/ingame/";
    static constexpr const char* _foldPrefab = "Assets/~AssetbundleResource/Prefab/ingame/Node/";
    static constexpr const char* _foldEffect = "Assets/~AssetbundleResource/Effect/ingame/";
    static constexpr const char* _foldCandy = "Assets/~AssetbundleResource/Prefab/ingame/Candy/";
    static constexpr const char* _posHandName = "Hand";
    static constexpr const char* _candyRootName = "Candys";
    static constexpr const char* _candyName = "CandyPos";
    static constexpr const char* _effectName = "EffectPos";
    static constexpr const char* _effectRemoveCandyRootName = "EffectRemoveCandys";
    static constexpr const char* _strWormholeBottomName = "WormholeBottom";
    static constexpr const char* _strWormholeTopName = "WormholeTop";
    static constexpr const char* _strWormholeClipName = "Clip";
    static constexpr const char* kBird = "nest_bird";
    static constexpr float kBirdLife = 1.5f;
    // The snowman's shot takes kShotTime x sqrt(distance / kShotUnit) seconds.
    static constexpr float kShotTime = 0.3f;
    static constexpr float kShotUnit = 66.0f;

    // Makes a board's tree for the setting under parent (the layout an authored board carries),
    // its root animator playing the timeline `timeline` of the animation table (none: no
    // timeline), and the board component bound to it. The pieces are not made (AllMake).
    static TutorialIndirectMake* Build(engine::GameObject* parent, const TutorialSetting& setting,
                                       const std::string& timeline);
    // A packaged board (a grid description with its "timeline", data/assets/tutorial) built
    // under parent with its pieces at the base order; null (logged) for a missing or damaged file.
    static TutorialIndirectMake* BuildPackaged(engine::GameObject* parent, const std::filesystem::path& file,
                                               int sortingOrder);
    // The cell holder's name, "<prefix>_<row>_<column>".
    static std::string HolderName(const char* prefix, int row, int column);

    void Awake() override;
    void Update() override;

    const TutorialSetting& setting() const { return _setting; }
    void SetSetting(TutorialSetting setting) { _setting = std::move(setting); }
    int sortingOrder() const { return _sortingOrder; }

    // Calls the operation of that name with its argument; false for an unknown name.
    bool Dispatch(std::string_view op, const std::string& arg);

    // ---- Event operations ----
    void PlayCandyAnimation(const std::string& arg);
    void AddCandyAnimation(const std::string& arg);
    void PlayEffect(const std::string& arg);
    void SetDepthTop(const std::string& arg);
    void SetDepthNormal(const std::string& arg);
    void PlayHandStartIdle(const std::string& arg);
    void PlayHandClickOne(const std::string& arg);
    void PlayHandClick(const std::string& arg);
    void PlayHandFadeOut(const std::string& arg);
    void SetBalanceLeftLable(const std::string& arg);
    void SetBalanceRightLable(const std::string& arg);
    void PlayHideNum(const std::string& arg);
    void PlayNumberZero(const std::string& arg);
    void SetNumber(const std::string& arg);
    void SetIceIdle_0(const std::string& arg);
    void SetIceIdle_1(const std::string& arg);
    void SetIceIdle_2(const std::string& arg);
    void SetIceBreak_1(const std::string& arg);
    void SetIceBreak_2(const std::string& arg);
    void PalySnowMan(const std::string& arg);
    void FinishMove(const std::string& arg = {});
    void SetVisibleTweice(const std::string& arg);
    void BirdFly(const std::string& arg);
    void NestMove(const std::string& arg);

    // ---- Authoring ----
    // Stores the base order and runs the four builders in order.
    void AllMake(int sortingOrder);
    void MakeCandyGameObject();
    void MakeHandSpine();
    void MakeEffectRemoveCandys();
    void MakeEventType();
    void DeleteSpine();
    void DeleteSpineCandy();
    void DeleteSpineHand();
    void DeleteEffectRemoveCandy();
    void DeleteEventType();
    // The child of that name, made empty when there is none.
    static engine::GameObject* MakeGameObject(const std::string& name, engine::GameObject* parent);
    static void SetRenderSortingOrder(engine::GameObject* object, const std::string& layerName, int order);
    // The authoring asset folders are not shipped: nothing at play time.
    static engine::GameObject* LoadAssetAtPath(const std::string& /*folder*/, const std::string& /*name*/,
                                               engine::GameObject* /*parent*/) {
        return nullptr;
    }

    // ---- State the timeline and the tests read ----
    TutorialObject* Block(int index) const;
    engine::anim::SkeletonAnimation* Piece(int index) const;
    engine::anim::SkeletonAnimation* hand() const { return _spineHand.get(); }
    IngameCandyNumberImage* numberImage() const { return _objNumberImage.get(); }
    EffectControl* shot() const { return _effectShot.get(); }
    float lastShotTime() const { return _lastShotTime; }
    engine::anim::Animator* animator() const { return _animator.get(); }

    std::array<std::string, 6> _arrColorName{"block_01", "block_02", "block_03",
                                             "block_04", "block_05", "block_06"};
    std::array<std::string, 6> _arrEffectName{};
    float _allCandyAlpha = -1.0f;
    float _numAlpha = -1.0f;
    float _vineAlpha = -1.0f;
    float _bridPosX = 10.0f;
    float _bridPosY = 10.0f;
    std::vector<engine::Ref<TutorialObject>> _lstVine;
    std::vector<engine::Ref<TutorialObject>> _lstFlower;

private:
    // The cell index of a "row,column" text; none off the grid or for a malformed text.
    std::optional<int> ParseCell(std::string_view text) const;
    // The cell of each "/"-joined item up to the first bad item or cell without a piece.
    std::vector<int> ParseCellList(const std::string& arg) const;
    void PlayPieceAnimation(const std::string& arg, bool queue);
    void PlayHand(const char* first, bool loop, const char* then);
    void ApplyTimelineValues();
    engine::GameObject* CellHolder(int index) const;
    engine::Vector3 CellLocal(int row, int column) const;
    void OnTimelineEvent(const engine::anim::AnimationEventData& event);

    TutorialSetting _setting;
    engine::Ref<engine::GameObject> _posHand;
    engine::Ref<engine::GameObject> _posEffects;
    engine::Ref<engine::anim::Animator> _animator;
    std::vector<engine::Ref<TutorialObject>> _tutorialBlock;
    std::vector<engine::Ref<engine::anim::SkeletonAnimation>> _spineBlock;
    engine::Ref<engine::anim::SkeletonAnimation> _spineHand;
    engine::Ref<engine::anim::SkeletonAnimation> _spineBread;
    engine::Ref<engine::anim::SkeletonAnimation> _spineNest;
    engine::Ref<IngameCandyNumberImage> _objNumberImage;
    int _sortingOrder = 0;
    engine::Ref<engine::GameObject> _posEventLeftDestroyer;
    engine::Ref<engine::GameObject> _posEventRightDestroyer;
    engine::Ref<engine::GameObject> _posWormholeBottom;
    engine::Ref<engine::GameObject> _posWormholeTop;
    engine::Ref<engine::GameObject> _posWormholeBottomClip;
    engine::Ref<engine::GameObject> _posWormholeTopClip;
    engine::Ref<EffectControl> _effectShot;
    float _lastShotTime = 0.0f;
};
