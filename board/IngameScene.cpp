/*
 * Builds the in-game view, loads a stage into it, moves the phase containers and takes the stage
 * down again. Control runs from BuildScene to Start, through OpenAssetBundle to LoadScene, which
 * makes one container per phase and sets the Delay state; the next Update then starts the game.
 * From there StageManager drives the container moves through the callback registered in LoadScene,
 * and the end of a move is reported back to it. The container list is indexed by phase, and the
 * layout code depends on that. Callbacks that may run late hold an engine::Ref and do nothing once
 * the scene has gone.
 */
#include "board/IngameScene.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/AppManager.h"
#include "app/BuildSetting.h"
#include "app/SceneManager.h"
#include "board/IngameMidNode.h"
#include "board/PhaseState.h"
#include "core/IngameConstData.h"
#include "core/LocalData.h"
#include "core/ObjPoolManager.h"
#include "core/StageData.h"
#include "core/StageDataManager.h"
#include "core/TimeData.h"
#include "core/Util.h"
#include "devtools/DebugManager.h"
#include "devtools/IngameOnlyOneScene.h"
#include "devtools/IngameReplayManager.h"
#include "engine/io/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/Ease.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Tweens.h"
#include "engine/ui/UIRoot.h"
#include "fx/EffectManager.h"
#include "fx/EffectType.h"
#include "fx/SoundManager.h"
#include "ingame_ui/IngameBackGround.h"
#include "ingame_ui/IngameDepthManager.h"
#include "ingame_ui/IngameFrontNode.h"
#include "ingame_ui/IngameViewTemplates.h"
#include "ingame_ui/IngameWidget.h"
#include "pieces/PieceFactory.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

constexpr const char* kMidNodes = "MidNodes";
constexpr const char* kFrontNode = "IngameFrontNode";
constexpr const char* kBackGround = "BackGround";
constexpr const char* kPrefabs = "Prefabs";

// The text the restart popup shows when the board cannot be built.
constexpr const char* kLoadFailedText = "ingame_load_failed";

// Dereferences without a check, for paths that cannot work without the manager. OnDestroy uses
// PeekInstance and tests for null instead, as the manager may be gone by then.
StageManager& Stage() {
    return *StageManager::GetInstance();
}

void OpenLoadFailedPopup(const char* why) {
    engine::Log::Error("the stage cannot be built: ", why);
    engine::Trace::Event("stage.loadFailed", {{"reason", why}});
    // The loading screen would cover the popup and take its touches.
    if (SceneManager* scenes = SceneManager::PeekInstance()) scenes->DestroyLoadingScreens();
    PopupManager::OpenRestartPopup(kLoadFailedText, "OK");
}

}  // namespace

// One opener shared by all scenes. While it is empty, OpenAssetBundle carries on as if the bundles
// had opened.
IngameScene::BundleOpener& IngameScene::bundleOpener() {
    static BundleOpener opener;
    return opener;
}

// ---- Scene ----

void IngameScene::RegisterScenes(engine::World& world) {
    // Both names build the same tree; Start and InTestScene tell them apart later by the active
    // scene's name.
    for (const char* name : {kSceneName, kTestSceneName})
        world.RegisterScene(name, [](engine::Scene&) { BuildScene(); });
}

IngameScene* IngameScene::BuildScene() {
    engine::World& world = engine::World::Current();
    // An existing root and camera are reused, and new ones are made only where the lookup fails.
    GameObject* rootObject = world.FindObject("UI Root");
    if (!rootObject) {
        rootObject = GameObject::Create("UI Root");
        rootObject->AddComponent<engine::ui::UIRoot>();
    }
    GameObject* camera = rootObject->Find("Camera");
    if (!camera) camera = GameObject::Create("Camera", rootObject);

    GameObject* view = GameObject::Create("IngameScene", camera);
    view->AddComponent<engine::ui::Panel>();
    GameObject* background = GameObject::Create(kBackGround, view);
    background->AddComponent<engine::ui::Panel>()->depth = -10;
    // The base under the backdrop's parts covers the whole screen.
    background->AddComponent<engine::ui::Sprite>()->SetDimensions(640, 1136);
    background->AddComponent<IngameWidget>();
    IngameBackGround::BuildTemplate(background);
    GameObject* midNodes = GameObject::Create(kMidNodes, view);
    midNodes->SetLocalPosition({kMidNodesX, kMidNodesY, 0.0f});
    IngameFrontNode::BuildTemplate(view);
    GameObject::Create(kPrefabs, camera);
    ObjPoolManager* pools = ObjPoolManager::Create(camera);
    // The flying pieces and the destroyers fly in panels of their own above the flying copies.
    if (GameObject* fake = pools->gameObject()->Find(ObjPoolManager::kFakeCandyPool)) {
        GameObject::Create("FlyCandy", fake);
        GameObject::Create("DestroyerCandy", fake);
    }
    PlaceIngameViews(camera);

    // AutoSetting finds the phase holder, front node and backdrop by name, so it must come after
    // they have been placed under the view.
    auto* scene = view->AddComponent<IngameScene>();
    scene->AutoSetting();
    // Once the tree and its sorting layers are set, the fixed orders of the in-game panels.
    IngameDepthManager::Create(camera);
    return scene;
}

// ---- View ----

void IngameScene::AutoSetting() {
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::IngameScene;
    // Cleared after the base call, so that a layer name set there does not remain on the panels.
    if (engine::ui::Panel* root = rootPanel.get()) root->sortingLayerName.clear();
    for (const auto& panel : panels)
        if (engine::ui::Panel* p = panel.get()) p->sortingLayerName.clear();
    GameObject* view = gameObject();
    _midNode = view->Find(kMidNodes);
    if (GameObject* front = view->Find(kFrontNode)) {
        _ingameFrontNode = front->GetComponent<IngameFrontNode>();
        if (IngameFrontNode* hud = _ingameFrontNode.get()) hud->AutoSetting();
    }
    if (GameObject* background = view->Find(kBackGround))
        _background = background->GetComponent<IngameBackGround>();
}

void IngameScene::Start() {
    // 0. The back key with the stage alone on screen presses the pause button.
    UIManager::SetBackKeyRule(UI_VIEW::IngameScene, [](UIManager& views, UIPnlView* /*top*/) {
        if (auto* scene = views.GetpnlView<IngameScene>(UI_VIEW::IngameScene)) scene->OpenOption();
        return true;
    });
    // 1. The world sizes of one cell.
    GameObject* view = gameObject();
    // TransformPoint gives a position, not a length, so these values are cell sizes only while the
    // view's own world x and y are 0.
    IngameConstData::cCandyWorldHeight = view->TransformPoint({0.0f, kColumnHeight, 0.0f}).y;
    IngameConstData::cCandyWorldHeightHalf = IngameConstData::cCandyWorldHeight * 0.5f;
    IngameConstData::cCandyWorldSpineHeight = view->TransformPoint({0.0f, 74.0f, 0.0f}).y;
    IngameConstData::cCandyWorldWidth = view->TransformPoint({kRowWidth, 0.0f, 0.0f}).x;
    IngameConstData::cCandyWorldWidthHalf = IngameConstData::cCandyWorldWidth * 0.5f;
    // 2. The prefab holder beside the view.
    if (GameObject* parent = view->parent()) _prefabs = parent->Find(kPrefabs);

    engine::World& world = engine::World::Current();
    // The scene name and the single-stage setting are separate: the test scene without that
    // setting still gets a new seed below, but does not open the bundles or load a stage from
    // here.
    const bool testScene = world.activeScene().name() == kTestSceneName;
    if (testScene && DebugManager::IsOnlyOneSceneIngame()) {
        // The single-stage scene keeps the seed it was given, so its runs repeat; the developer
        // tools build the board themselves.
        _loadingState = IngameLoadingState::IngameLoadingState_OnlyOneScene;
    } else {
        // 3. The play's seed: the frames so far, then the second of the current time.
        world.random().Seed(static_cast<uint64_t>(world.frameCount()));
        if (TimeData* clock = LocalData::timeData.get())
            world.random().Seed(static_cast<uint64_t>(clock->GetUtcCurrentTime().second));
        // Applied last, after the seeds from frame count and clock. The exchange empties the
        // scripted seed, so it serves one play and the next one is seeded from the clock again.
        if (const std::optional<uint64_t> seed = std::exchange(scriptedPlaySeed, std::nullopt))
            world.random().Seed(*seed);
        // 4.
        if (!testScene) {
            _vBackupScreenSize = {static_cast<float>(engine::Screen::width()),
                                  static_cast<float>(engine::Screen::height())};
            if (GameObject* root = view->root()) _vBackupUIRootScale = root->localScale();
            OpenAssetBundle();
        }
    }
    // 5.
    if (SoundManager* sound = SoundManager::PeekInstance()) sound->ClearStrongSound();
}

void IngameScene::Update() {
    // Delay is set at the end of a successful LoadScene. Moving on to GameStarted makes this run
    // once per load, and a test reload sets Delay again and so starts the next game the same way.
    if (_loadingState == IngameLoadingState::IngameLoadingState_Delay) {
        if (IngameFrontNode* hud = _ingameFrontNode.get()) {
            hud->OpenStartMissionPopup();
        } else {
            // Without a front node there is no mission popup to go through, so the game starts
            // directly.
            Stage().StartGame();
        }
        _loadingState = IngameLoadingState::IngameLoadingState_GameStarted;
    }
    // Runs in every loading state, including before a stage is loaded.
    Stage().UpdateCandyPool(engine::Time::deltaTime());
}

void IngameScene::OnDestroy() {
    if (StageManager* manager = StageManager::PeekInstance()) {
        // The callbacks are reset along with the game state because the manager can outlive this
        // scene.
        manager->InitCallbackFunc();
        manager->SetGameState(StageManager::GameState::None);
    }
}

// ---- Loading ----

void IngameScene::OpenAssetBundle() {
    // The opener may answer later; a result that arrives after the scene has gone is dropped.
    // Without an opener, finish runs at once, so the whole load happens inside Start.
    const engine::Ref<IngameScene> self(this);
    auto finish = [self](bool success) {
        if (IngameScene* scene = self.get()) scene->AssetBundleOpenFinish(success);
    };
    if (BundleOpener& opener = bundleOpener())
        opener(finish);
    else
        finish(true);
}

void IngameScene::AssetBundleOpenFinish(bool bSuccess) {
    if (!bSuccess) {
        // The loading screen would stay up with no word: the player is told and can restart.
        OpenLoadFailedPopup("the scene's asset bundles did not open");
        return;
    }
    // On failure LoadScene has already removed the loading screens and opened the popup, so the
    // normal end of loading is skipped.
    if (!LoadScene()) return;
    SceneManager::GetInstance()->IngameLoadingEnd();
}

void IngameScene::ComputeScreenSize() {
    GameObject* root = gameObject()->root();
    Util::MakeScreenSize(engine::ui::UIRoot::FullHeight(), root ? root->localScale() : Vector3::One());
}

// Also called by ReloadTestStage on a scene that has already played, so each step has to cope with
// leftovers of the previous stage. A false return comes before Delay is set, which keeps Update
// from starting a game on a half-built board.
bool IngameScene::LoadScene() {
    StageManager& manager = Stage();
    // 1.
    SoundManager::PlayInGameBGM();
    ComputeScreenSize();
    // 2.
    _isChangePositionAfterLoading = true;
    if (IngameFrontNode* hud = _ingameFrontNode.get()) hud->gameObject()->SetActive(true);
    // 3. The pools: emptied, then filled for this stage (pieces, copies, skeletal objects, effects).
    ObjPoolManager* pools = ObjPoolManager::Ensure();
    // A test reload arrives here without having called Release, so the pools can still hold the
    // last stage's objects.
    pools->ReleasePool();
    pools->InitIngamePool();
    if (EffectManager* effects = EffectManager::GetInstance()) effects->InitIngamePool();
    SoundManager::InitPool();
    // 4. The backdrop of the stage's chapter.
    if (IngameBackGround* background = _background.get()) {
        StageDataManager* stages = StageDataManager::PeekInstance();
        const StageData* data =
            stages ? stages->GetStageData(manager.GetStageInfo().GetSquenceNum()) : nullptr;
        // Chapters count from 1 and backgrounds from 0: chapter 4 asks for index 3. Without stage
        // data, chapter 1 and so index 0 is used.
        const int chapter = data ? data->chapterNum() : 1;
        // The chapter's main background from the world-map layout; without one, the chapter's own.
        AppManager* app = AppManager::PeekInstance();
        background->LoadBackGround(app && app->GetWorldMapSetting() ? app->GetMainBgId(chapter - 1)
                                                                    : std::max(chapter - 1, 0));
    }
    // 5.
    _MidNodeize = Util::GetLocalScreenSize();
    // 6. One container per phase.
    GameObject* midNodes = _midNode.get();
    if (!midNodes) {
        OpenLoadFailedPopup("the scene has no \"MidNodes\"");
        return false;
    }
    // Drops the references but destroys no objects. On a reload MidNodeVecReset has already
    // destroyed the old containers.
    _lstIngameMidNodeVec.clear();
    // The position in the list is the phase index, which SlotPositions, ScrollOffset and
    // MoveContainers take for granted. Object names count from 1, so phase 0 is "IngameMidNode 1".
    for (int phase = 0; phase < manager.GetPhaseCount(); ++phase) {
        IngameMidNode* node =
            IngameMidNode::BuildTemplate(midNodes, "IngameMidNode " + std::to_string(phase + 1));
        if (!node) {
            OpenLoadFailedPopup("a phase container could not be made");
            return false;
        }
        node->gameObject()->SetLocalScale(Vector3::One());
        node->gameObject()->SetActive(true);
        // Must be set before the layout runs, because the container reads its size from the phase
        // with this index; left at the default, each one would measure phase 0.
        node->SetPhaseIndex(phase);
        _lstIngameMidNodeVec.emplace_back(node);
    }
    // 7.-9.
    ComputeScreenSize();
    // The reset comes first so that the callback is not added beside one from an earlier load.
    // Registering before InitGame means that a position change requested during InitGame already
    // reaches this scene.
    manager.InitCallbackFunc();
    const engine::Ref<IngameScene> self(this);
    manager.AddChangePositionCandyContainer([self](CandyContainerMoveType moveType) {
        if (IngameScene* scene = self.get()) scene->OnChangePositionCandyContainer(moveType);
    });
    manager.InitGame(GetMideNodes(), _ingameFrontNode.get());
    // 10.
    _loadingState = IngameLoadingState::IngameLoadingState_Delay;
    // 11. In developer mode (never on the build target real) the replay recorder names its file.
    if (DebugManager::isDebugMode() && BuildSetting::instance().targetServer != SERVER::real)
        IngameReplayManager::GetInstance()->FileInit();
    // 12.
    CacheLoad();
    return true;
}

// Uses two effects, one piece and a mission lookup once and drops the results, so that first-use
// work falls into loading instead of play. It runs after the pools are filled, and the piece is
// handed back at once.
void IngameScene::CacheLoad() {
    if (EffectManager* effects = EffectManager::GetInstance()) {
        for (EffectType type : {EffectType::block_v2_remove_blue, EffectType::block_v3_remove_blue})
            effects->PlayPoolEffect(type, gameObject(), {5.0f, 5.0f, 0.0f}, "", 0, false, true);
    }
    if (Candy* candy = PieceFactory::TakeCandy(CandyType::CandyType_Color)) PieceFactory::ReturnCandy(candy);
    (void)Stage().GetStageInfo().GetMissionIndex(CandyType::CandyType_Color, ColorType::ColorType_Red);
}

// Skips containers that have gone, which would shift the later ones away from their phase index.
// LoadScene calls it right after making them, while the two still match.
std::vector<IngameMidNode*> IngameScene::GetMideNodes() const {
    std::vector<IngameMidNode*> nodes;
    for (const auto& node : _lstIngameMidNodeVec)
        if (IngameMidNode* live = node.get()) nodes.push_back(live);
    return nodes;
}

// ---- Container layout ----

std::vector<Vector3> IngameScene::SlotPositions(const std::vector<Vector2>& sizes) {
    // Stacks the phases upwards from y 0 with the last one at the bottom. Taking a slot height of
    // 600 and a gap of 50 as an example, sizes of 840 for phase 0 and 500 for phase 1 put phase 1
    // at y 50 and phase 0 at y 650.
    std::vector<Vector3> slots(sizes.size());
    float stacked = 0.0f;
    // Testing before the decrement lets the unsigned index reach 0 without wrapping, and an empty
    // list skips the loop.
    for (size_t i = sizes.size(); i-- > 0;) {
        const Vector2 size = sizes[i];
        // A board no taller than a slot is centred in it; a taller one starts at the slot's lower
        // edge and takes up its own height.
        const float y = size.y <= kSlotHeight ? stacked + (kSlotHeight - size.y) / 2.0f : stacked;
        // The position is the board's lower left corner, so half the width is taken off to centre
        // it on kCenterX.
        slots[i] = {kCenterX - size.x / 2.0f, y, 0.0f};
        stacked += std::max(kSlotHeight, size.y) + kSlotGap;
    }
    return slots;
}

// Adds up the slots below the phase, which is how high its own slot starts, plus one column height
// for each column before firstColumn. With the example slot height of 600 and gap of 50, phase 0
// above a 500 high phase 1 gives 650, and firstColumn 3 adds three column heights.
float IngameScene::ScrollOffset(const std::vector<Vector2>& sizes, int phaseIndex, int firstColumn) {
    float scroll = static_cast<float>(std::max(firstColumn, 0)) * kColumnHeight;
    // Limiting the index to -1 before the cast avoids a huge unsigned start; -1 itself adds up
    // every slot. For the last phase the loop does not run.
    for (size_t i = static_cast<size_t>(std::max(phaseIndex, -1) + 1); i < sizes.size(); ++i)
        scroll += std::max(kSlotHeight, sizes[i].y) + kSlotGap;
    return scroll;
}

// A container that has gone still gets an entry, of zero size, so the indices keep matching the
// phases. Its slot takes up the minimum height and the gap.
std::vector<Vector2> IngameScene::ContainerSizes() const {
    std::vector<Vector2> sizes;
    for (const auto& node : _lstIngameMidNodeVec) {
        const IngameMidNode* live = node.get();
        const Vector3 size = live ? live->GetMidNodeSize() : Vector3::Zero();
        sizes.push_back({size.x, size.y});
    }
    return sizes;
}

void IngameScene::OnChangePositionCandyContainer(CandyContainerMoveType moveType) {
    StageManager& manager = Stage();
    const std::vector<Vector2> sizes = ContainerSizes();
    const std::vector<Vector3> slots = SlotPositions(sizes);
    // Clear puts the containers on their unscrolled slots and reports no completion, unlike the
    // other move types.
    if (moveType == CandyContainerMoveType::CandyContainerMoveType_Clear) {
        for (size_t i = 0; i < slots.size(); ++i)
            if (IngameMidNode* node = _lstIngameMidNodeVec[i].get())
                node->gameObject()->SetLocalPosition(slots[i]);
        return;
    }
    const int phase = manager.GetPhaseIndex();
    const PhaseState* current = manager.GetCurPhaseState();
    const float scroll = ScrollOffset(sizes, phase, current ? current->GetEnableColumnCount() : 0);
    std::vector<Vector3> targets = slots;
    // One shared offset moves the whole stack, so the spacing between the phases is kept.
    for (Vector3& target : targets)
        target.y -= scroll;

    // Ends through FinishContainerAnimation even though nothing is animated, so the manager gets
    // the same completion as after a slide. The after-loading flag stays set for the first
    // animated move.
    if (moveType == CandyContainerMoveType::CandyContainerMoveType_Direct) {
        for (size_t i = 0; i < targets.size(); ++i)
            if (IngameMidNode* node = _lstIngameMidNodeVec[i].get())
                node->gameObject()->SetLocalPosition(targets[i]);
        FinishContainerAnimation();
        return;
    }
    // The first animated move after a load is the opening pan, whose length depends on the board.
    // The flag is cleared here, so later moves use the fixed durations below.
    if (_isChangePositionAfterLoading) {
        _isChangePositionAfterLoading = false;
        int columns = 0;
        // With several phases the pan is timed by the columns of all of them: phases of 9 and 12
        // columns give 21, a duration of 2.1.
        if (manager.GetPhaseCount() > 1) {
            for (int i = 0; i < manager.GetPhaseCount(); ++i)
                if (const PhaseState* state = manager.GetPhaseState(i))
                    columns += state->GetCandyColumnCount();
        } else {
            // A single phase counts the columns beyond 9: 14 columns give 5, a duration of 0.5.
            // With 9 or fewer there is no pan, and the early return also discards the zero or
            // negative count.
            columns = current ? current->GetCandyColumnCount() - 9 : 0;
            if (!current || current->GetCandyColumnCount() < 10) {
                FinishContainerAnimation();
                return;
            }
        }
        MoveContainers(targets, static_cast<float>(columns) * 0.1f, 0.0f, true);
        return;
    }
    // Normal moves at once and leaves the earlier phases visible; the remaining types wait for 1
    // first and hide them at the end.
    if (moveType == CandyContainerMoveType::CandyContainerMoveType_Normal)
        MoveContainers(targets, 1.0f, 0.0f, false);
    else
        MoveContainers(targets, 1.0f, 1.0f, true);
}

// Needs targets built from the current container list, since both are read with the same index.
// The tweens share duration, delay and easing, so the stack moves as one piece.
void IngameScene::MoveContainers(const std::vector<Vector3>& targets, float duration, float delay,
                                 bool finishPhase) {
    const int current = Stage().GetPhaseIndex();
    const engine::Ref<IngameScene> self(this);
    bool currentMoves = false;
    for (size_t i = 0; i < targets.size(); ++i) {
        IngameMidNode* node = _lstIngameMidNodeVec[i].get();
        if (!node) continue;
        engine::ui::TweenHandle tween =
            engine::ui::Tweens::LocalMoveTo(node->gameObject(), targets[i], duration);
        tween.SetEase(engine::ui::Ease::InOutCubic).SetDelay(delay);
        // Only the current phase's container carries the completion, so one move is reported once
        // however many containers slide.
        if (static_cast<int>(i) != current) continue;
        currentMoves = true;
        // Set before the delay has passed, so the board counts as moving during the wait too;
        // FinishContainerAnimation takes it back.
        Stage().SetMoveingMidNode(true);
        tween.OnComplete([self, finishPhase] {
            IngameScene* scene = self.get();
            if (!scene) return;
            if (finishPhase)
                scene->FinishContainerAnimation_FinishPhase();
            else
                scene->FinishContainerAnimation();
        });
    }
    // Without a container for the current phase nothing would end the move.
    if (!currentMoves) FinishContainerAnimation();
}

// Direct, skipped and animated moves meet here. The moving flag is dropped before the completion
// is announced, so code run by that call finds the board at rest, and culling comes last, when the
// containers are in their final places.
void IngameScene::FinishContainerAnimation() {
    StageManager& manager = Stage();
    manager.SetMoveingMidNode(false);
    manager.OnChangePositionCandyContainerComplete();
    manager.SetOcclusionCullingCandy();
}

// Hides the pieces of the phases already passed: at phase index 2 those are phases 0 and 1. This
// waits for the end of the slide, so they stay visible while they move out.
void IngameScene::FinishContainerAnimation_FinishPhase() {
    StageManager& manager = Stage();
    for (int i = 0; i < manager.GetPhaseIndex(); ++i)
        if (PhaseState* phase = manager.GetPhaseState(i)) phase->SetCandyVisible(false);
    FinishContainerAnimation();
}

// ---- Board shake ----

void IngameScene::Earthquake() {
    // Stays set while the prefab holder shakes; the end of that path is reported through
    // OnFinishEarthquake.
    _isEarthquakeing = true;
    if (engine::Trace::Enabled()) engine::Trace::Event("board.shake", {});
    engine::Random& random = engine::World::Current().random();
    // Picks a sign for x and y separately. The draws come from the world's seeded generator, so
    // adding or reordering them changes the numbers that later users of it get for the same seed.
    auto direction = [&random] {
        const float x = random.Range(0, 2) == 0 ? -1.0f : 1.0f;
        const float y = random.Range(0, 2) == 0 ? -1.0f : 1.0f;
        return Vector3{x, y, 1.0f};
    };
    // Swings six times around the start, first against d: from x 0 with d.x 1 and amount 0.02 it
    // goes to -0.02, 0.02 and so on. The seventh point is the start itself, so repeated shakes
    // leave no drift.
    auto path = [](Vector3 start, Vector3 d, float amount) {
        std::vector<Vector3> points;
        for (int i = 0; i < 6; ++i)
            points.push_back(i % 2 == 0 ? start - d * amount : start + d * amount);
        points.push_back(start);
        return points;
    };
    const engine::Ref<IngameScene> self(this);
    if (GameObject* prefabs = _prefabs.get()) {
        engine::ui::Tweens::MovePath(prefabs, path(prefabs->position(), direction(), 0.01f), 0.3f)
            .SetEase(engine::ui::Ease::InQuad)
            .OnComplete([self] {
                if (IngameScene* scene = self.get()) scene->OnFinishEarthquake();
            });
    } else {
        // With no prefab path there is no completion to wait for, so the flag is dropped at once.
        _isEarthquakeing = false;
    }
    // The board swings twice as far, in a direction of its own and 0.03 later. It has no
    // completion callback, so it is still settling when the prefab path reports the end.
    if (GameObject* midNodes = _midNode.get()) {
        engine::ui::Tweens::MovePath(midNodes, path(midNodes->position(), direction(), 0.02f), 0.3f)
            .SetEase(engine::ui::Ease::InQuad)
            .SetDelay(0.03f);
    }
}

// ---- Board edges ----

float IngameScene::WorldLeftMidNodePos() const {
    // The stored size is in local units, so half of it is scaled by the root to get a world
    // distance: a width of 640 at scale 0.002 puts the left edge 0.64 from the centre. Without a
    // backdrop the view's own position is the centre.
    const GameObject* bg = _background ? _background->gameObject() : gameObject();
    const GameObject* root = gameObject()->root();
    return bg->position().x - _MidNodeize.x * 0.5f * (root ? root->localScale().x : 1.0f);
}

float IngameScene::WorldRightMidNodePos() const {
    const GameObject* bg = _background ? _background->gameObject() : gameObject();
    const GameObject* root = gameObject()->root();
    return bg->position().x + _MidNodeize.x * 0.5f * (root ? root->localScale().x : 1.0f);
}

// The vertical edges use the root's y scale, so a root scaled unevenly still gives matching edges.
float IngameScene::WorldTopMidNodePos() const {
    const GameObject* bg = _background ? _background->gameObject() : gameObject();
    const GameObject* root = gameObject()->root();
    return bg->position().y + _MidNodeize.y * 0.5f * (root ? root->localScale().y : 1.0f);
}

float IngameScene::WorldBottomMidNodePos() const {
    const GameObject* bg = _background ? _background->gameObject() : gameObject();
    const GameObject* root = gameObject()->root();
    return bg->position().y - _MidNodeize.y * 0.5f * (root ? root->localScale().y : 1.0f);
}

// ---- Leaving ----

bool IngameScene::InTestScene() {
    // Needs both conditions, as in Start: the test scene without the single-stage setting leaves
    // for the lobby like the normal one.
    engine::World& world = engine::World::Current();
    return world.activeScene().name() == kTestSceneName && DebugManager::IsOnlyOneSceneIngame();
}

void IngameScene::ChangeLobbySacene() {
    if (!InTestScene()) {
        SceneManager* scenes = SceneManager::GetInstance();
        if (LocalData::lastPlayFinishStageStar() > 0) {
            _lastLobbyLoadingType = LobbyLoadingType::LoadingWithSpine;
            // The board is reset behind the transition screen, once it is up.
            const engine::Ref<IngameScene> self(this);
            // Set before LoadScene is called, so the callback is in place by the time the
            // transition screen is up.
            scenes->SetChangeSpineCallFunc([self] {
                if (IngameScene* scene = self.get()) scene->ChangeSpineCallFunc();
            });
        } else {
            _lastLobbyLoadingType = LobbyLoadingType::FadeInOutCharacter;
        }
        engine::Trace::Event("stage.leave", {{"loading", static_cast<int>(_lastLobbyLoadingType)}});
        // The loading type is cast straight to the scene-change effect, so the values of the two
        // enums have to stay in step.
        scenes->LoadScene(SceneManager::SceneName::Lobby,
                          static_cast<SceneManager::SceneChangeEffect>(_lastLobbyLoadingType));
        // Hides the board at once; its objects and data stay until they are reset or go with the
        // scene.
        if (GameObject* midNodes = _midNode.get()) midNodes->SetActive(false);
        if (GameObject* prefabs = _prefabs.get()) prefabs->SetActive(false);
    } else {
        // Test mode goes on to the following stage in place; an auto-play run that is not to go
        // on replays the same one.
        ReloadTestStage(!(DebugManager::IsAutoPlay() && !DebugManager::IsNextPlay()));
    }
    if (UIManager* views = UIManager::PeekInstance()) views->HideAllPanels();
}

// The containers go first, because they clear their boards through the manager's phase states,
// which have to be there still. The pools are not released here; LoadScene does that before
// filling them.
void IngameScene::ReloadTestStage(bool advance) {
    MidNodeVecReset();
    StageManager& manager = Stage();
    manager.InitStageState();
    manager.ClearGame();
    // These saved values remain in use when there is no stage list or the index falls outside it.
    int stageNum = manager.GetSavedSendStageNum();
    int sequence = manager.GetSavedSendSequenceNum();
    // The entry at the saved sequence (the following one when advancing; the last stage of the
    // list has none and restarts).
    if (StageDataManager* stages = StageDataManager::PeekInstance()) {
        const int index = stages->GetStageIndexBySequenceNum(stageNum) + (advance ? 1 : 0);
        // In a list of 5 stages, advancing from index 3 gives 4, which is taken; advancing from 4
        // gives 5, which is refused, so the saved stage starts again.
        if (index >= 0 && index < stages->GetStageCount()) {
            stageNum = stages->GetStageNumByStageIndex(index);
            sequence = index;
        }
    }
    // The manager needs the new stage before LoadScene, which reads the stage info and phase count
    // from it.
    manager.SaveStageNum(stageNum, sequence);
    manager.AfterSendStartGame(true, {}, 0, 0);
    LoadScene();
    // The sequence counts from 0 and the panel from 1, so sequence 4 is shown as 5.
    if (IngameOnlyOneScene* panel = IngameOnlyOneScene::Current()) panel->SetStageNumber(sequence + 1);
    engine::Trace::Event("stage.testReload", {{"stage", stageNum}, {"sequence", sequence + 1}});
}

// Takes the same reset steps as ReloadTestStage, then frees the pools as well, since no stage is
// loaded in place afterwards.
void IngameScene::ChangeSpineCallFunc() {
    MidNodeVecReset();
    StageManager& manager = Stage();
    manager.InitStageState();
    manager.ClearGame();
    Release();
}

void IngameScene::Release() {
    if (ObjPoolManager* pools = ObjPoolManager::GetInstance()) pools->ReleasePool();
    if (SoundManager* sound = SoundManager::PeekInstance()) sound->ClearEffectSoundDic();
}

void IngameScene::MidNodeVecReset() {
    // Resetting the callbacks first keeps a position change from arriving while the containers are
    // being removed.
    Stage().InitCallbackFunc();
    for (const auto& node : _lstIngameMidNodeVec) {
        if (IngameMidNode* live = node.get()) {
            // The board is emptied through the component, so this has to come before its object is
            // destroyed.
            live->DataClear();
            engine::Destroy(live->gameObject());
        }
    }
    _lstIngameMidNodeVec.clear();
}

// Unlike MidNodeVecReset, this keeps the containers, their list and the callbacks, and empties
// just the boards.
void IngameScene::DataClear() {
    for (const auto& node : _lstIngameMidNodeVec)
        if (IngameMidNode* live = node.get()) live->DataClear();
}

// The back-key rule from Start comes through here, so the key and the pause button share one path.
void IngameScene::OpenOption() {
    if (IngameFrontNode* hud = _ingameFrontNode.get()) hud->OnClickStop();
}

void IngameScene::IngameTestScene_OnExit() {
    if (InTestScene()) {
        // Replays the same stage, whereas ChangeLobbySacene may go on to the next.
        ReloadTestStage(false);
    } else {
        // The pools are released at once here, not behind the transition screen as in
        // ChangeLobbySacene.
        Release();
        _lastLobbyLoadingType = LocalData::lastPlayFinishStageStar() > 0 ? LobbyLoadingType::LoadingWithSpine
                                                                         : LobbyLoadingType::FadeInOutItem;
        SceneManager::GetInstance()->LoadScene(
            SceneManager::SceneName::Lobby,
            static_cast<SceneManager::SceneChangeEffect>(_lastLobbyLoadingType));
    }
    if (UIManager* views = UIManager::PeekInstance()) views->HideAllPanels();
}
