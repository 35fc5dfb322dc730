/*
 * Shows the result of a cleared stage as stars and a score, and leads on to another try or to the
 * lobby. AutoSetting has to run first: it builds the tree if none is there and stores the
 * references that the other methods use, and a part that was not found is skipped. Opening reads
 * the stage state once, so the popup does not follow later changes. The per-frame work only keeps
 * the star animations drawn just above the popup's own panel. The button handlers hide the view
 * before they look for the manager or scene they need.
 */
#include "ingame_ui/IngameFinishSuccessPopup.h"

#include <algorithm>
#include <string>

#include "board/IngameScene.h"
#include "board/StageHud.h"
#include "board/StageManager.h"
#include "core/LocalData.h"
#include "core/Util.h"
#include "devtools/DebugManager.h"
#include "engine/scene/World.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "events/LadyBugCrownData.h"
#include "fx/EffectSound.h"
#include "fx/SoundManager.h"
#include "ui/ButtonBinding.h"
#include "ui/UIManager.h"

namespace {

namespace eui = engine::ui;

// AutoSetting binds the click handlers by the same object names that are passed here, so a renamed
// button has to change in both places.
void AddButton(engine::GameObject* root, const char* name, const char* text, float x) {
    engine::GameObject* object = engine::GameObject::Create(name, root);
    object->SetLocalPosition({x, -200.0f, 0.0f});
    auto* face = object->AddComponent<eui::Sprite>();
    face->SetSpriteName("btn_green");
    face->SetDimensions(150, 80);
    object->AddComponent<eui::BoxCollider>();
    object->AddComponent<eui::Button>();
    auto* label = engine::GameObject::Create("lbl", object)->AddComponent<eui::Label>();
    label->SetText(text);
    label->SetDimensions(140, 40);
    label->SetFontSize(26);
}

// The popup's tree: the frame, three stars (the middle one raised), the score and the buttons.
void BuildTree(engine::GameObject* root) {
    auto* frame = engine::GameObject::Create("imgFrame", root)->AddComponent<eui::Sprite>();
    frame->SetSpriteName("popup_bg");
    frame->SetDimensions(560, 560);
    for (int n = 1; n <= 3; ++n) {
        engine::GameObject* star = engine::GameObject::Create("objStar" + std::to_string(n), root);
        // Star n lies at x = (n - 2) * 140, which gives -140, 0 and 140.
        star->SetLocalPosition({static_cast<float>(n - 2) * 140.0f, n == 2 ? 150.0f : 120.0f, 0.0f});
        auto* off = engine::GameObject::Create("spStarOff", star)->AddComponent<eui::Sprite>();
        off->SetSpriteName("star_off");
        off->SetDimensions(110, 110);
        engine::GameObject::Create("spineStar", star)
            ->AddComponent<engine::anim::SkeletonAnimation>(IngameFinishSuccessPopup::kStarAsset)
            ->Initialize(true);
    }
    auto* score = engine::GameObject::Create("lblScore", root)->AddComponent<eui::Label>();
    score->SetDimensions(400, 60);
    score->SetFontSize(40);
    AddButton(root, "btnRetry", "Retry", -170.0f);
    AddButton(root, "btnNext", "Next", 0.0f);
    AddButton(root, "btnExit", "Exit", 170.0f);
}

}  // namespace

void IngameFinishSuccessPopup::AutoSetting() {
    engine::GameObject* root = gameObject();
    // The score label stands for the whole tree: if it is found nothing is built, so a ready-made
    // tree that has it must bring its own stars and buttons. Building comes before the lookups
    // below, which would otherwise find no children.
    if (!root->Find("lblScore")) BuildTree(root);
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::IngameFinishSuccessPopup;
    for (size_t i = 0; i < 3; ++i) {
        const std::string star = "objStar" + std::to_string(i + 1);
        if (engine::GameObject* off = root->Find(star + "/spStarOff"))
            _arrSpriteStarOff[i] = off->GetComponent<eui::Sprite>();
        engine::GameObject* spine = root->Find(star + "/spineStar");
        // A star without its animation object leaves both of its slots empty; the other methods
        // test each slot before use.
        if (!spine) continue;
        _arrSkeletonStar[i] = spine->GetComponent<engine::anim::SkeletonAnimation>();
        auto* depth = spine->GetComponent<DepthControlSpine>();
        _arrDepthSpine[i] = depth ? depth : spine->AddComponent<DepthControlSpine>();
    }
    if (engine::GameObject* score = root->Find("lblScore")) _lblScore = score->GetComponent<eui::Label>();
    BindButton(this, "btnRetry", &IngameFinishSuccessPopup::OnClickRetry);
    BindButton(this, "btnNext", &IngameFinishSuccessPopup::OnClickNext);
    BindButton(this, "btnExit", &IngameFinishSuccessPopup::OnClickExit);
}

// The order is read again each frame, so the stars follow the panel when its sorting order
// changes. With the panel at 30 they draw at 31. Stars hidden by the current result are left
// alone.
void IngameFinishSuccessPopup::Update() {
    const eui::Panel* root = rootPanel.get();
    if (!root) return;
    for (const auto& ref : _arrDepthSpine)
        if (DepthControlSpine* depth = ref.get(); depth && depth->gameObject()->activeInHierarchy())
            depth->SetRenderQueue(root->sortingOrder + 1);
}

void IngameFinishSuccessPopup::OpenFinishSuccessPopup() {
    const StageManager* manager = StageManager::PeekInstance();
    const StageState* stage = manager ? manager->GetStageState() : nullptr;
    // The clamp turns a missing stage state or a count of 0 into one star, and also keeps the
    // index into the three stamp sounds within 0..2.
    const int stars = std::clamp(stage ? stage->GetScoreStarNum() : 0, 1, 3);
    _savedStarNum = stars;
    for (size_t i = 0; i < 3; ++i) {
        const bool lit = static_cast<int>(i) < stars;
        // With two stars, slots 0 and 1 show the animation and slot 2 shows the empty sprite. The
        // entry animation plays once, and the looping one is queued behind it on the same track.
        if (engine::anim::SkeletonAnimation* spine = _arrSkeletonStar[i].get()) {
            spine->gameObject()->SetActive(lit);
            spine->state().SetAnimation(0, "shoot", false);
            spine->state().AddAnimation(0, "Star", true, 1.0f);
        }
        if (eui::Sprite* off = _arrSpriteStarOff[i].get()) off->gameObject()->SetActive(!lit);
    }
    if (eui::Label* score = _lblScore.get())
        score->SetText(Util::GetCommaNumber(stage ? stage->GetScore() : 0));
    static constexpr EffectSound kStamps[] = {EffectSound::sound_ui_star_stamp1,
                                              EffectSound::sound_ui_star_stamp2,
                                              EffectSound::sound_ui_star_stamp3};
    // One sound is played for the whole result: two stars take index 1, the second stamp.
    SoundManager::PlayEffectSound(kStamps[stars - 1]);
}

void IngameFinishSuccessPopup::OnClickRetry() {
    if (UIManager* views = UIManager::PeekInstance()) views->HidePanel(UI_VIEW::IngameFinishSuccessPopup);
    StageManager* manager = StageManager::PeekInstance();
    if (!manager) return;
    // This branch returns before the start popup, so the stage restarts without the player
    // choosing anything.
    if (DebugManager::IsOnlyOneSceneIngame()) {
        // The developer single-stage mode plays the stage again in place.
        IngameScene* scene = engine::World::Current().FindObjectOfType<IngameScene>();
        // Leaving here keeps the stage state untouched when there is no scene to load it into.
        if (!scene) return;
        scene->MidNodeVecReset();
        // The state is set up afresh before the start call and the scene load, so the finished
        // round's state is not carried into them. Without crown data the level passed is 0.
        manager->InitStageState();
        const LadyBugCrownData* crown = LocalData::_ladyBugCrown.get();
        manager->AfterSendStartGame(false, {}, crown ? crown->GetCrownLevel() : 0, 0, -1, -1);
        scene->LoadScene();
        return;
    }
    StageHud::ShowStartPopup(StageHud::RetryStageNumber());
}

void IngameFinishSuccessPopup::OnClickNext() {
    if (UIManager* views = UIManager::PeekInstance()) views->HidePanel(UI_VIEW::IngameFinishSuccessPopup);
    if (IngameScene* scene = engine::World::Current().FindObjectOfType<IngameScene>())
        scene->ChangeLobbySacene();
}

void IngameFinishSuccessPopup::OnClickExit() {
    if (UIManager* views = UIManager::PeekInstance()) views->HidePanel(UI_VIEW::IngameFinishSuccessPopup);
    // OnClickRetry hides the view itself as well, so on this path the hide is asked for twice.
    if (DebugManager::IsOnlyOneSceneIngame()) OnClickRetry();
}
