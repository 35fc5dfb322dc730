#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "board/StageManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "engine/scene/Object.h"
#include "ui/UIPnlView.h"

class IngameMidNode;
class IngameFrontNode;
class IngameBackGround;
namespace engine {
class World;
}

// The in-game scene's main view (view 27): it builds the stage's board, one container per
// phase under "MidNodes", hands them and the HUD to the stage controller, calls the
// controller's frame step every frame, lays out and scrolls the containers, shakes the board
// and leaves the stage for the lobby.
//
// The scene's tree (BuildScene): "UI Root" (UIRoot) / "Camera" / "IngameScene" (this view, with
// "BackGround", "MidNodes" and "IngameFrontNode") and the sibling "Prefabs". Containers are
// laid out in slots of 630 units, 194 apart, the last phase lowest; a container is
// rows × 66 wide and columns × 70 high and is centred on x = 320 of the 640-unit design width.
class IngameScene : public UIPnlView {
public:
    enum class IngameLoadingState : int {
        IngameLoadingState_Start = 0,
        IngameLoadingState_LoadScene = 1,
        IngameLoadingState_Delay = 2,
        IngameLoadingState_GameStarted = 3,
        IngameLoadingState_OnlyOneScene = 4,
    };
    // How the last change to the lobby was shown (the scene switch's effect of the same value).
    enum class LobbyLoadingType : int {
        None = 0,
        FadeInOutItem = 2,
        FadeInOutCharacter = 3,
        LoadingWithSpine = 4,
    };

    // Scene names: the in-game scene and the developer single-stage scene.
    static constexpr const char* kSceneName = "IngameScene";
    static constexpr const char* kTestSceneName = "IngameSceneTest";

    // Layout constants (UI units).
    static constexpr float kSlotHeight = 630.0f;
    static constexpr float kSlotGap = 194.0f;
    static constexpr float kCenterX = 320.0f;
    static constexpr float kColumnHeight = 70.0f;
    static constexpr float kRowWidth = 66.0f;
    // Where "MidNodes" sits under the view: the design screen's left edge, the board's slot
    // starting 380 units below the centre.
    static constexpr float kMidNodesX = -320.0f;
    static constexpr float kMidNodesY = -380.0f;

    // Registers the in-game scene and the single-stage scene with the world (BuildScene as
    // their builder).
    static void RegisterScenes(engine::World& world);
    // Builds the scene's tree under a new or the existing "UI Root" and returns the view.
    static IngameScene* BuildScene();

    // ---- Layout arithmetic ----
    // Slot positions (local to "MidNodes") of containers of the given sizes (w, h), phase order.
    static std::vector<engine::Vector3> SlotPositions(const std::vector<engine::Vector2>& sizes);
    // The scroll for phase k whose window starts at firstColumn (taken as 0 when negative).
    static float ScrollOffset(const std::vector<engine::Vector2>& sizes, int phaseIndex, int firstColumn);

    // ---- View ----
    void AutoSetting() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Builds the stage's board; false (the restart popup opened) when a container cannot be
    // made.
    bool LoadScene();
    // Opens the scene's asset bundles, then builds (AssetBundleOpenFinish).
    void OpenAssetBundle();
    void AssetBundleOpenFinish(bool bSuccess);
    void CacheLoad();
    void OnChangePositionCandyContainer(CandyContainerMoveType moveType);
    void FinishContainerAnimation();
    void FinishContainerAnimation_FinishPhase();
    void Earthquake();
    void OnFinishEarthquake() { _isEarthquakeing = false; }
    bool IsEarthquakeing() const { return _isEarthquakeing; }
    float WorldLeftMidNodePos() const;
    float WorldRightMidNodePos() const;
    float WorldTopMidNodePos() const;
    float WorldBottomMidNodePos() const;
    void ChangeLobbySacene();
    void ChangeSpineCallFunc();
    void Release();
    void MidNodeVecReset();
    void DataClear();
    // The back key: the HUD's pause button.
    void OpenOption();
    void IngameTestScene_OnExit();

    IngameLoadingState loadingState() const { return _loadingState; }
    void setLoadingState(IngameLoadingState state) { _loadingState = state; }
    bool isChangePositionAfterLoading() const { return _isChangePositionAfterLoading; }
    engine::Vector2 ClippingSize() const { return _MidNodeize; }
    std::vector<IngameMidNode*> GetMideNodes() const;
    IngameFrontNode* GetFrontNode() const { return _ingameFrontNode.get(); }
    engine::GameObject* GetMidNodesObject() const { return _midNode.get(); }
    LobbyLoadingType lastLobbyLoadingType() const { return _lastLobbyLoadingType; }

    // How the scene's asset bundles open: the opener gets the completion and calls it once with
    // success or failure. Without one (this build has no bundles) they are open at once.
    using BundleOpener = std::function<void(std::function<void(bool)>)>;
    static BundleOpener& bundleOpener();

    // A scripted run (`game --taps` in the start-up) plays the next stage on this seed instead
    // of the clock's, so that its taps meet the same board each run; taken by the first load.
    static inline std::optional<uint64_t> scriptedPlaySeed;

    // The screen size and UI root scale noted before loading.
    static inline engine::Vector2 _vBackupScreenSize{};
    static inline engine::Vector3 _vBackupUIRootScale{};

private:
    std::vector<engine::Vector2> ContainerSizes() const;
    void MoveContainers(const std::vector<engine::Vector3>& targets, float duration, float delay,
                        bool finishPhase);
    // The developer single-stage scene in test mode: leaving restarts or advances in place.
    static bool InTestScene();
    // Test mode: rebuilds the saved stage in place, or the following one when `advance`.
    void ReloadTestStage(bool advance);
    void ComputeScreenSize();

    IngameLoadingState _loadingState = IngameLoadingState::IngameLoadingState_Start;
    bool _isChangePositionAfterLoading = false;
    std::vector<engine::Ref<IngameMidNode>> _lstIngameMidNodeVec;
    engine::Ref<IngameFrontNode> _ingameFrontNode;
    engine::Ref<engine::GameObject> _midNode;
    engine::Ref<IngameBackGround> _background;
    engine::Vector2 _MidNodeize{1.0f, 1.0f};
    bool _isEarthquakeing = false;
    engine::Ref<engine::GameObject> _prefabs;
    LobbyLoadingType _lastLobbyLoadingType = LobbyLoadingType::None;
};
