/*
 * Plays a scripted tutorial over the live board, one step at a time. Open copies the script and,
 * after a short delay, calls StartDisplay, which clears the last step's display, picks the next
 * step and hands it to ShowStep. ShowStep puts up the cover, speech, hand and lifted pieces and
 * arms what ends the step: a tap, a timer, the stage manager's callback or a booster panel's
 * callback, which lead back to StartDisplay. When no step is left, or on a skip, EndTutorial gives
 * the board its touches back, resumes the game and hides the view. The step index, the saved
 * script, the tap permission and the lists of lifted pieces are shared by these methods, so a step
 * change has to go through ClearDisplay.
 */
#include "ingame_ui/IngameTutorialPopup.h"

#include <algorithm>
#include <memory>

#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/Util.h"
#include "devtools/DebugManager.h"
#include "engine/anim/AnimationTable.h"
#include "engine/anim/Renderer.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Trace.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Tile.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/Widget.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/EffectSound.h"
#include "fx/EffectType.h"
#include "fx/SoundManager.h"
#include "ingame_ui/IngameFrontNode.h"
#include "missions/IngamePaintPopup.h"
#include "missions/IngameStageItemNode.h"
#include "missions/UseStageItem.h"
#include "pieces/Candy.h"
#include "ui/LocalizedString.h"
#include "ui/UIManager.h"

namespace {

constexpr int kTouchAll = 9;  // the cover's placeholder depth over the board

// The board and the HUD draw on the views' sorting layer, so the tutorial takes that layer too
// (at its own order, above the HUD): on a layer of its own below it, its cover, lifted pieces
// and hand would all lie under the board.
constexpr std::string_view kTutorialLayer = engine::ui::Panel::kUiLayer;
// The speech band, and where the character (on it) and the skip button (under its right end) sit
// from its middle.
constexpr int kSpeechBandHeight = 170;
constexpr engine::Vector3 kCharacterAt{-285.0f, 0.0f, 0.0f};
constexpr engine::Vector3 kSpeechAt{40.0f, 0.0f, 0.0f};
// The button is 60 high, so its top edge is at -115 + 30 = -85, exactly the lower edge of the
// 170-high band.
constexpr engine::Vector3 kSkipAt{270.0f, -115.0f, 0.0f};
// The tutorial's root panel order; the speech comes one above it, the hand and arrow above that.
constexpr int kTutorialOrder = 30;

// A screen-sized dim cover: a tile drawn over the board, its hole values on its renderer's
// material.
engine::GameObject* MakeCover(engine::GameObject* parent, const char* name, const char* shader) {
    engine::GameObject* cover = engine::GameObject::Create(name, parent);
    auto* tile = cover->AddComponent<engine::ui::Tile>();
    tile->SetDimensions(720, 1280);
    tile->SetColor({0.0f, 0.0f, 0.0f, 0.6f});
    tile->mark = name;
    tile->depth = kTouchAll;
    auto* renderer = cover->AddComponent<engine::anim::Renderer>();
    // Each cover has a material of its own, so the hole values written for the circle do not reach
    // the rectangle's cover.
    renderer->SetSharedMaterial(std::make_shared<engine::anim::Material>(name, shader));
    cover->SetActive(false);
    return cover;
}

// Null when there is no stage manager or no current phase. Callers test it each time and do not
// keep the pointer, since callbacks and coroutines may run after the board has gone.
PhaseState* LiveBoard() {
    StageManager* manager = StageManager::PeekInstance();
    return manager ? manager->GetCurPhaseState() : nullptr;
}

// The piece on a step's cell; a cell off the board holds none.
Candy* StepCandy(const TutoMatrix& cell) {
    // The range is checked before the board is asked, so the (-1, -1) that stands for "no cell" is
    // answered with null.
    PhaseState* board = LiveBoard();
    if (!board || cell.row < 0 || cell.column < 0 || cell.row >= board->GetCandyRowCount() ||
        cell.column >= board->GetCandyColumnCount())
        return nullptr;
    return board->GetCandy(cell.row, cell.column);
}

}  // namespace

// Null means that no character is shown for the mood. The names are string literals, so callers
// may keep the pointer. "start" is the one meant to play once; PlayEmotion loops the others.
const char* IngameTutorialPopup::EmotionAnimation(TutoEmotion emotion) {
    switch (emotion) {
        case TutoEmotion::TutoEmotion_Normal:
            return "idle_1";
        case TutoEmotion::TutoEmotion_Happy:
            return "idle_2";
        case TutoEmotion::TutoEmotion_Impatient:
            return "idle_3";
        case TutoEmotion::TutoEmotion_StartOneStage:
            return "start";
        default:
            return nullptr;
    }
}

// Being in the view stack is not enough: a popup that is stacked but inactive, itself or through a
// parent, counts as not showing.
IngameTutorialPopup* IngameTutorialPopup::GetShowing() {
    UIManager* views = UIManager::PeekInstance();
    if (!views || !views->IsContaineViewStack(UI_VIEW::PopupIngameTutorial)) return nullptr;
    auto* popup = views->GetpnlView<IngameTutorialPopup>(UI_VIEW::PopupIngameTutorial);
    return popup && popup->gameObject()->activeInHierarchy() ? popup : nullptr;
}

// The object comes back inactive. The caller keeps the skeleton and switches its object on when a
// step needs it.
engine::anim::SkeletonAnimation* IngameTutorialPopup::LoadPlaceholderSpine(const char* asset,
                                                                           engine::GameObject* parent,
                                                                           int depth) {
    engine::GameObject* object = engine::GameObject::Create(asset, parent);
    auto* tile = object->AddComponent<engine::ui::Tile>();
    tile->SetDimensions(60, 60);
    tile->mark = asset;
    tile->artName = asset;
    tile->depth = depth;
    auto* skeleton = object->AddComponent<engine::anim::SkeletonAnimation>(asset);
    skeleton->Initialize(true);
    object->SetActive(false);
    return skeleton;
}

// Builds the tree if it has no "Pos" yet, then binds the parts by path, so the names used in both
// halves must agree. Open calls this itself when the skip button is still unbound.
void IngameTutorialPopup::AutoSetting() {
    engine::GameObject* root = gameObject();
    if (!root->Find("Pos")) {
        // The player's tree, built once: covers, the speech panel with the character and the
        // skip button, the arrow, the click area and the hand.
        engine::GameObject* pos = engine::GameObject::Create("Pos", root);
        MakeCover(pos, "ShadeCircles", "Tutorial/ClipCircles");
        MakeCover(pos, "ShadeRect", "Tutorial/ClipRect");
        engine::GameObject* text = engine::GameObject::Create("TextPopup", pos);
        text->AddComponent<engine::ui::Panel>();
        // The speech fades in each time it shows.
        auto* fade = text->AddComponent<engine::ui::TweenAlpha>();
        fade->from = 0.0f;
        fade->to = 1.0f;
        fade->duration = kSpeechFadeSeconds;
        fade->SetEnabled(false);
        engine::GameObject* background = engine::GameObject::Create("background", text);
        auto* sprite = background->AddComponent<engine::ui::Sprite>();
        sprite->spriteName = "tutorial_text_bg";
        sprite->SetDimensions(720, kSpeechBandHeight);
        auto* speech = engine::GameObject::Create("lblText", text)->AddComponent<engine::ui::Label>();
        speech->SetDimensions(540, 120);
        speech->SetFontSize(30);
        speech->alignment = engine::ui::Label::Alignment::Center;
        // Dark body text on the light band.
        speech->SetColor({0.24f, 0.16f, 0.10f, 1.0f});
        speech->depth = 2;
        engine::GameObject::Create("CharPos", text)->SetLocalPosition(kCharacterAt);
        engine::GameObject* skip = engine::GameObject::Create("btnSkip", text);
        skip->SetLocalPosition(kSkipAt);
        skip->AddComponent<engine::ui::Widget>()->SetDimensions(140, 60);
        auto* skipCollider = skip->AddComponent<engine::ui::BoxCollider>();
        skipCollider->autoFromWidget = false;
        skipCollider->size = {140.0f, 60.0f};
        skip->AddComponent<engine::ui::Button>();
        engine::GameObject::Create("Label", skip)->AddComponent<engine::ui::Label>();
        // The hand and the arrow each draw on a panel of their own, above the speech.
        engine::GameObject::Create("Arrow", pos)->AddComponent<engine::ui::Panel>();
        engine::GameObject* click = engine::GameObject::Create("btnClick", pos);
        click->AddComponent<engine::ui::Widget>()->SetDimensions(30, 30);
        auto* clickCollider = click->AddComponent<engine::ui::BoxCollider>();
        // The box does not follow the widget, because steps resize it to the hole or the whole
        // screen while the widget stays 30 by 30.
        clickCollider->autoFromWidget = false;
        clickCollider->size = {30.0f, 30.0f};
        click->AddComponent<engine::ui::Button>();
        engine::GameObject::Create("Hand", pos)->AddComponent<engine::ui::Panel>();
    }
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::PopupIngameTutorial;
    engine::GameObject* text = root->Find("Pos/TextPopup");
    _pnlTextPopup = text ? text->GetComponent<engine::ui::Panel>() : nullptr;
    _tweenAlphaText =
        engine::Ref<engine::ui::TweenAlpha>(text ? text->GetComponent<engine::ui::TweenAlpha>() : nullptr);
    _spPopupBackground = root->Find("Pos/TextPopup/background");
    if (engine::GameObject* label = root->Find("Pos/TextPopup/lblText"))
        _lblText = label->GetComponent<engine::ui::Label>();
    _posChar = root->Find("Pos/TextPopup/CharPos");
    if (engine::GameObject* label = root->Find("Pos/TextPopup/btnSkip/Label"))
        _lblSkip = label->GetComponent<engine::ui::Label>();
    _objArrow = root->Find("Pos/Arrow");
    _objHand = root->Find("Pos/Hand");
    _txtClipCircles = root->Find("Pos/ShadeCircles");
    _txtClipRect = root->Find("Pos/ShadeRect");
    if (engine::GameObject* cover = _txtClipCircles.get())
        _rendererCircles = cover->GetComponent<engine::anim::Renderer>();
    if (engine::GameObject* cover = _txtClipRect.get())
        _rendererRect = cover->GetComponent<engine::anim::Renderer>();
    const engine::Ref<IngameTutorialPopup> self(this);
    // The handler is added only while the button is unbound. On a second run it would be added
    // twice and one tap would skip twice.
    if (engine::GameObject* skip = root->Find("Pos/TextPopup/btnSkip"); skip && !_btnSkip) {
        _btnSkip = skip->GetComponent<engine::ui::Button>();
        _btnSkip->AddOnClick([self] {
            if (IngameTutorialPopup* popup = self.get()) popup->OnClickSkip();
        });
    }
    if (engine::GameObject* click = root->Find("Pos/btnClick"); click && !_btnClick) {
        _btnClick = click->GetComponent<engine::ui::Button>();
        _boxClick = click->GetComponent<engine::ui::BoxCollider>();
        _btnClick->AddOnClick([self] {
            if (IngameTutorialPopup* popup = self.get()) popup->OnClickActivate();
        });
        // The area starts switched off, and SetClickArea turns it on for the steps that take a tap
        // there.
        click->SetActive(false);
    }
    if (_pnlTextPopup && rootPanel) _pnlTextPopup->depth = rootPanel->depth + 2;
    // The back key reaches a running tutorial whatever is on top, and only through its skip
    // button: a booster panel on top closes first (not while it animates in), and on the head
    // stage (no skip button) the key does nothing.
    UIManager::SetBackKeyRule(UI_VIEW::PopupIngameTutorial, [](UIManager& views, UIPnlView* /*top*/) {
        const StageManager* manager = StageManager::PeekInstance();
        IngameTutorialPopup* popup = GetShowing();
        // The rule answers false when no tutorial is running, and true in every other case,
        // including those where the key has no effect.
        if (!popup || !manager || manager->GetGameState() != StageManager::GameState::TutorialStarted)
            return false;
        if (!popup->IsPossibilitySkip()) return true;
        if (views.IsTopView(UI_VIEW::PopupUseStageItem)) {
            auto* panel = dynamic_cast<UseStageItem*>(views.GetTopViewPanel());
            if (panel && panel->isPlayAnimation()) return true;
            if (panel) panel->Close();
        }
        popup->CallAndoirdBackKey();
        return true;
    });
}

// ---- Opening and ending ----

void IngameTutorialPopup::Open(const TutorialData* data) {
    // Without data nothing changes, and a tutorial already running goes on.
    if (!data) return;
    if (!_btnSkip) AutoSetting();
    if (engine::ui::Label* skip = _lblSkip.get()) skip->SetText(LocalizedString::GetString("2789"));
    // One before the first step: StartDisplay raises the index before it reads the script, so the
    // first step shown is 0.
    _tutorialIndex = -1;
    // A copy is kept, so the caller's data need not outlive this call.
    _pSavedTutorialData = *data;
    const engine::Vector2 screen = Util::GetLocalScreenSize();
    // The covers were built at 720 by 1280 and are fitted here to the real screen, so that no edge
    // of the board stays undimmed.
    for (engine::GameObject* cover : {_txtClipCircles.get(), _txtClipRect.get()}) {
        if (!cover) continue;
        cover->SetActive(false);
        if (auto* tile = cover->GetComponent<engine::ui::Tile>())
            tile->SetDimensions(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }
    ApplySkipRule();
    const int textOrder = _pnlTextPopup ? _pnlTextPopup->sortingOrder : 0;
    // The character, arrow, hand and ring are made on the first opening and reused later. A part
    // that could not be made stays null and is tried again at the next opening.
    if (!_spineCat && _posChar) _spineCat = LoadPlaceholderSpine(kCharacter, _posChar.get(), textOrder + 3);
    if (!_spineArrow && _objArrow) _spineArrow = LoadPlaceholderSpine(kArrow, _objArrow.get(), textOrder + 2);
    if (!_spineHand && _objHand) {
        _spineHand = LoadPlaceholderSpine(kHand, _objHand.get(), textOrder + 2);
        if (auto* hand = _spineHand.get()) hand->gameObject()->SetLocalPosition({0.0f, 0.0f, -1.0f});
    }
    if (!_effectCirecle && _objHand)
        if (EffectManager* effects = EffectManager::GetInstance()) {
            // The ring is a child of the hand object, so it moves with the hand and is visible
            // only while that object is active.
            _effectCirecle = effects->PlayEffectLocalPos(EffectType::Icon_finger_02, _objHand.get(),
                                                         engine::Vector3::Zero(), "", textOrder + 1, false);
            if (EffectControl* ring = _effectCirecle.get()) ring->gameObject()->SetActive(false);
        }
    if (engine::GameObject* background = _spPopupBackground.get())
        if (auto* sprite = background->GetComponent<engine::ui::Sprite>())
            sprite->SetWidth(static_cast<int>(screen.x));
    for (const auto& cover : {_rendererCircles, _rendererRect})
        if (engine::anim::Renderer* renderer = cover.get())
            renderer->sortingOrder = (rootPanel ? rootPanel->sortingOrder : 0) - 1;
    SetTutorialOrder(kTutorialOrder);
    // This also turns the board's touches off, so the player cannot move a piece during the delay
    // before the first step.
    ClearDisplay();
    engine::Trace::Event(
        "tutorial.open",
        {{"stage",
          StageManager::PeekInstance() ? StageManager::PeekInstance()->GetStageInfo().GetStageNum() : 0},
         {"steps", data->GetSequenceCount()}});
    // A second Open within the delay replaces the first. With both calls pending, StartDisplay
    // would run twice and the tutorial would jump to step 1.
    if (_openId) CancelInvoke(_openId);
    const engine::Ref<IngameTutorialPopup> self(this);
    _openId = Invoke(kOpenDelay, [self] {
        if (IngameTutorialPopup* popup = self.get()) {
            // The id is cleared before the step starts, so a later Open does not try to cancel a
            // call that has already run.
            popup->_openId = 0;
            popup->StartDisplay();
        }
    });
}

// Places all parts relative to one number. With 30 the root is at 30, the speech at 31, and the
// hand and arrow at 33. ShowPaintStep calls it again with a higher number when the colour picker
// would lie above the tutorial.
void IngameTutorialPopup::SetTutorialOrder(int order) {
    if (engine::ui::Panel* root = rootPanel.get()) {
        root->sortingOrder = order;
        root->sortingLayerName = std::string(kTutorialLayer);
    }
    // The speech over the cover, the hand and the arrow over the speech and the lifted pieces.
    if (_pnlTextPopup) {
        _pnlTextPopup->sortingOrder = order + 1;
        _pnlTextPopup->sortingLayerName = std::string(kTutorialLayer);
    }
    for (engine::GameObject* pointer : {_objHand.get(), _objArrow.get()})
        if (auto* panel = pointer ? pointer->GetComponent<engine::ui::Panel>() : nullptr) {
            panel->sortingOrder = order + 3;
            panel->sortingLayerName = std::string(kTutorialLayer);
        }
}

void IngameTutorialPopup::EndTutorial(const char* reason) {
    // Closing panels below can call back into StartDisplay and from there to this method. The flag
    // makes that inner call return at once.
    if (_isEnding) return;
    _isEnding = true;
    const bool playing = _pSavedTutorialData.has_value();
    // The script goes before any panel is closed, so a callback into StartDisplay finds no step to
    // show. Whether one was there is remembered first, because the trace event is written only for
    // a tutorial that was really playing.
    _pSavedTutorialData.reset();
    // A booster panel the tutorial opened would stay in its tutorial mode (no cancel): it closes.
    if (UIManager* views = UIManager::PeekInstance();
        views && views->IsContaineViewStack(UI_VIEW::PopupUseStageItem))
        if (auto* panel = views->GetpnlView<UseStageItem>(UI_VIEW::PopupUseStageItem);
            panel && panel->tutorialTargetRow() >= 0 && !panel->isStartAnimation)
            panel->Close();
    _tutorialIndex = -1;
    // A timer left pending would fire after the end and could advance the next tutorial by a step.
    if (_timerId) CancelInvoke(_timerId);
    _timerId = 0;
    StageManager* manager = StageManager::PeekInstance();
    // A live board comes from the stage manager, so the manager is used in this block without a
    // test of its own.
    if (PhaseState* board = LiveBoard()) {
        board->AllTouchEnable(true);
        manager->AfterAllTutorialSequence();
        manager->ResumeGame();
        if (manager->GetStageInfo().GetGameMode() != GameMode::GAMEMODE_KILLGUARDIAN)
            if (IngameFrontNode* hud = manager->GetIngameFrontNode()) hud->ShowBigCat(true);
    }
    if (playing) engine::Trace::Event("tutorial.end", {{"reason", reason}});
    if (UIManager* views = UIManager::PeekInstance()) {
        // The view manager hides the top view only: a picker or booster panel the steps left over
        // the tutorial closes first (the game is back in play, so the picker gives the brush
        // button back).
        for (int guard = 0; guard < 4 && views->IsContaineViewStack(UI_VIEW::PopupIngameTutorial) &&
                            !views->IsTopView(UI_VIEW::PopupIngameTutorial);
             ++guard) {
            // The loop makes at most four rounds, so a view that refuses to close cannot hold it
            // forever. A top view of another kind, or a booster panel still animating in, ends it
            // at once.
            if (auto* picker = dynamic_cast<IngamePaintPopup*>(views->GetTopViewPanel()))
                picker->OnClickSkip();
            else if (auto* panel = dynamic_cast<UseStageItem*>(views->GetTopViewPanel());
                     panel && !panel->isStartAnimation)
                panel->Close();
            else
                break;
        }
        // Hiding comes last, when the views above have had their chance to close.
        views->HidePanel(UI_VIEW::PopupIngameTutorial);
    }
    _isEnding = false;
}

// Covers a view that is switched off without EndTutorial: the lifted pieces go back to the board,
// and with the script dropped, a late timer or callback ends the tutorial and shows no step.
void IngameTutorialPopup::OnDisable() {
    UIPnlView::OnDisable();
    ReturnCandy();
    _pSavedTutorialData.reset();
}

// ---- Display ----

void IngameTutorialPopup::ClearDisplay() {
    // Both coordinates at -1 mean that the step points at no cell, which the tap handlers test
    // before closing the circle.
    _activateMatrix = TutoMatrix(-1, -1);
    // Taps are refused from here until the new step allows them, mostly when ShowHandAt puts the
    // hand up.
    _canNextable = false;
    _clippingPos = engine::Vector3::Zero();
    for (engine::GameObject* part :
         {_txtClipCircles.get(), _txtClipRect.get(), _objHand.get(), _objArrow.get()})
        if (part) part->SetActive(false);
    if (_pnlTextPopup) _pnlTextPopup->gameObject()->SetActive(false);
    if (EffectControl* ring = _effectCirecle.get()) ring->gameObject()->SetActive(false);
    if (_btnClick) _btnClick->gameObject()->SetActive(false);
    ReturnCandy();
    _backHighlightObjec = TutoObject::TutoObject_None;
    // Each step begins with the whole board locked. Steps that want a move unlock chosen pieces
    // afterwards, so this must come before ShowEmphasis.
    if (PhaseState* board = LiveBoard()) board->AllTouchEnable(false);
    if (engine::ui::Panel* root = rootPanel.get()) root->sortingLayerName = std::string(kTutorialLayer);
    if (engine::GameObject* hand = _objHand.get()) hand->SetLocalScale({1.0f, 1.0f, 1.0f});
}

// Undoes ShowHighlightCandy. The two lists run in parallel, with one index for a piece and its old
// parent. With toCells the piece is also set on its cell and loses its tutorial touch; without it,
// position and touch stay as they are.
void IngameTutorialPopup::PutBackLiftedCandy(bool toCells) {
    for (size_t i = 0; i < _lstHighlightCandy.size(); ++i) {
        Candy* candy = _lstHighlightCandy[i].get();
        engine::GameObject* parent = _lstHighlightCandyParent[i].get();
        // The piece may have been destroyed while it was lifted, in which case there is nothing to
        // put back.
        if (!candy) continue;
        if (parent) candy->gameObject()->SetParent(parent, true);
        if (toCells) {
            // The place comes from the piece's present row and column and not from where it was
            // lifted, so a piece that changed cells lands on its new one. The row gives x and the
            // column gives y.
            candy->gameObject()->SetLocalPosition(
                {static_cast<float>(Util::CalcRowPos(candy->GetRow())),
                 static_cast<float>(Util::CalcColumnPos(candy->GetColumn())), 0.0f});
            candy->TutorialTouch(false);
        }
        candy->SetCandyDepth(CandyDepth::Normal, -1.0f);
        candy->SetLayerName("Default");
    }
    // Both lists are emptied together to keep the indices matched. A second call then finds
    // nothing to do, which lets ClearDisplay and OnDisable both return pieces freely.
    _lstHighlightCandy.clear();
    _lstHighlightCandyParent.clear();
}

void IngameTutorialPopup::ReturnCandy() {
    PutBackLiftedCandy(true);
}

void IngameTutorialPopup::TutorialHighlightCandyRemove() {
    PutBackLiftedCandy(false);
}

const TutoSequence* IngameTutorialPopup::CurrentSequence() const {
    return _pSavedTutorialData ? _pSavedTutorialData->GetSequence(_tutorialIndex) : nullptr;
}

// The single way from one step to the next. It clears first, so even the call that ends the
// tutorial leaves no cover, hand or lifted piece behind. With bNextIndex false the current step is
// built again.
void IngameTutorialPopup::StartDisplay(bool bNextIndex) {
    ClearDisplay();
    // Reached when a callback arrives after the script was dropped.
    if (!_pSavedTutorialData) {
        EndTutorial("done");
        return;
    }
    if (bNextIndex) ++_tutorialIndex;
    const TutoSequence* step = _pSavedTutorialData->GetSequence(_tutorialIndex);
    // The index has passed the last step.
    if (!step) {
        EndTutorial("done");
        return;
    }
    engine::Trace::Event("tutorial.step", {{"index", _tutorialIndex},
                                           {"type", static_cast<int>(step->GetTutoType())},
                                           {"emphasis", static_cast<int>(step->GetTutoEmphasis())},
                                           {"cover", static_cast<int>(step->GetTutoCover())}});
    ShowStep(*step);
}

void IngameTutorialPopup::ShowStep(const TutoSequence& step) {
    // Shared by the tap and waiting steps. A step with neither kind of cover leaves the board
    // undimmed, and one without a text shows no bubble.
    const auto coverAndSpeech = [&] {
        if (step.GetTutoCover() == TutoCover::TutoCover_Using)
            ShowFullCover();
        else if (step.GetTutoCover() == TutoCover::TutoCover_Clipping)
            ShowClippingCover(step, step.GetClippingPosVec());
        if (!step.GetTextId().empty()) ShowSpeech(step, true);
    };
    const int emphasis = static_cast<int>(step.GetTutoEmphasis());
    const bool tapStep =
        step.GetTutoType() == TutoType::TutoType_Normal || step.GetTutoType() == TutoType::TutoType_CharAnim;
    if (tapStep && (emphasis < 1 || emphasis > 11)) {
        // A tap step without an emphasis allows no tap, so nothing could end it: go on at once.
        StartDisplay(true);
        // Return straight after moving on: StartDisplay has already built another step or dropped
        // the script, and step may point into that script.
        return;
    }
    switch (step.GetTutoType()) {
        case TutoType::TutoType_Normal:
            // The cover comes first because it stores the hole's middle and sizes the click box,
            // and ShowEmphasis reads both for the clipping emphasis.
            coverAndSpeech();
            _backHighlightObjec = step.GetTutoObject();
            if (step.GetTutoEmphasis() != TutoEmphasis::TutoEmphasis_None) ShowEmphasis(step);
            if (!step.GetHighlightCandyVec().empty()) ShowHighlightCandy(step);
            if (!step.GetArrowEmphasis().empty() && !step.GetArrowEmphasisPosVec().empty()) ShowArrow(step);
            return;
        case TutoType::TutoType_Waiting: {
            coverAndSpeech();
            StageManager* manager = StageManager::PeekInstance();
            if (!manager) return;
            const engine::Ref<IngameTutorialPopup> self(this);
            // The step sets no tap permission, so this callback is what moves it on.
            manager->AddNotifyTutorial([self] {
                if (IngameTutorialPopup* popup = self.get()) popup->OnNotifyTutorial();
            });
            // A step that ended without a move leaves no settle to come: the board is marked as
            // updated so that the callback runs at the next settle.
            manager->AfterAllTutorialSequence();
            return;
        }
        case TutoType::TutoType_WaitingBalance0:
        case TutoType::TutoType_WaitingBalance1:
        case TutoType::TutoType_WaitingBalance2:
            if (step.GetTutoCover() == TutoCover::TutoCover_Using) ShowFullCover();
            _backHighlightObjec = step.GetTutoObject();
            // Only the timer ends these steps: ClearDisplay has withdrawn the tap permission and
            // nothing here gives it back.
            StartTimer(step.GetTutoType() == TutoType::TutoType_WaitingBalance2 ? 1.0f : 3.0f);
            return;
        case TutoType::TutoType_Sleep:
            StartTimer(step.GetSleepTime());
            return;
        case TutoType::TutoType_StageItem:
            ShowStageItemStep(step);
            return;
        case TutoType::TutoType_Paint:
            ShowPaintStep(step);
            return;
        case TutoType::TutoType_CharAnim:
            if (step.GetTutoCover() == TutoCover::TutoCover_Using) ShowFullCover();
            // The hand points at the text's corner: the text takes its place first.
            if (!step.GetTextId().empty()) PlaceSpeech(step);
            if (step.GetTutoEmphasis() != TutoEmphasis::TutoEmphasis_None) ShowEmphasis(step);
            ShowCharacterStep(step);
            return;
        default:
            // Popup and indirect steps (and unknown types) arm no ending of their own: the
            // tutorial goes on at once rather than hold the board with every touch off.
            StartDisplay(true);
            return;
    }
}

// Uses the circle cover with its radius at zero, which leaves no hole. The value has to be reset
// because the material keeps the radius of an earlier step.
void IngameTutorialPopup::ShowFullCover() {
    if (engine::anim::Renderer* renderer = _rendererCircles.get())
        renderer->material()->SetFloat("_Fade", 0.0f);
    if (engine::GameObject* cover = _txtClipCircles.get()) cover->SetActive(true);
}

// Converts from the space of the popup's parent, or returns the input unchanged when there is no
// parent. ShowClippingCover passes sizes through it as well as points, so the parent must stay at
// the world's origin, unrotated, or its offset would be added to the sizes.
engine::Vector3 IngameTutorialPopup::UiToWorld(engine::Vector3 local) const {
    const engine::GameObject* camera = gameObject()->parent();
    return camera ? camera->TransformPoint(local) : local;
}

// Types 1 to 5 give the place of the booster's button on the bar, and 7 to 12 that of a colour in
// the picker. Type 6, any other number and a missing bar or picker give the zero point.
engine::Vector3 IngameTutorialPopup::StageItemBasePosition(const TutoSequence& step) const {
    const int type = static_cast<int>(step.GetStageItemType());
    StageManager* manager = StageManager::PeekInstance();
    IngameFrontNode* hud = manager ? manager->GetIngameFrontNode() : nullptr;
    if (type >= 1 && type <= 5) {
        IngameStageItemNode* bar = hud ? hud->stageItemNode() : nullptr;
        return bar ? bar->GetStageItemPos(step.GetStageItemType()) : engine::Vector3::Zero();
    }
    if (type >= 7 && type <= 12) {
        UIManager* views = UIManager::PeekInstance();
        auto* picker = views ? views->GetpnlView<IngamePaintPopup>(UI_VIEW::IngamePaintPopup) : nullptr;
        return picker ? picker->GetPaintPos(step.GetStageItemType()) : engine::Vector3::Zero();
    }
    return engine::Vector3::Zero();
}

void IngameTutorialPopup::ShowClippingCover(const TutoSequence& step,
                                            const std::vector<engine::Vector2>& positions) {
    // The booster's or colour's place serves as the default, and a position listed in the step
    // replaces it.
    engine::Vector3 position = StageItemBasePosition(step);
    const auto& types = step.GetClippingTypeVec();
    const auto& sizes = step.GetClippingSizeVec();
    // Only one hole is cut: the first rectangle or circle in the list is used and the method
    // returns. An entry of another kind is passed over, but its position stays in force if later
    // entries have none.
    for (size_t i = 0; i < types.size() && i < sizes.size(); ++i) {
        if (i < positions.size()) position = UiToWorld({positions[i].x, positions[i].y, 0.0f});
        const engine::Vector2 size = sizes[i];
        if (types[i] == TotuClipping::TutoClipping_Rect) {
            // The material wants the lower left corner and the size. With a middle of (0.2, 0.1)
            // and an extent of (1.0, 0.5) the four values are -0.3, -0.15, 1.0 and 0.5.
            const engine::Vector3 extent = UiToWorld({size.x, size.y, 0.0f});
            if (engine::anim::Renderer* renderer = _rendererRect.get())
                renderer->material()->SetColor("_Clip", {position.x - extent.x / 2.0f,
                                                         position.y - extent.y / 2.0f, extent.x, extent.y});
            if (engine::GameObject* cover = _txtClipRect.get()) {
                cover->SetActive(false);
                cover->SetActive(true);
            }
            _clippingPos = position;
            // The click box is placed and sized but left switched off until an emphasis turns it
            // on. It gets half the hole's width and height, cut to whole units: a hole of 301 by
            // 120 gives 150 by 60.
            SetClickArea(false, position, static_cast<float>(static_cast<int>(size.x / 2.0f)),
                         static_cast<float>(static_cast<int>(size.y / 2.0f)));
            return;
        }
        if (types[i] == TotuClipping::TotuClipping_Circle) {
            if (engine::anim::Renderer* renderer = _rendererCircles.get()) {
                // The radius is half of size.x, converted to world units. size.y has no effect on
                // a circle.
                renderer->material()->SetFloat("_Fade", UiToWorld({size.x / 2.0f, 0.0f, 0.0f}).x);
                renderer->material()->SetFloat("_PosX", position.x);
                renderer->material()->SetFloat("_PosY", position.y);
            }
            if (engine::GameObject* cover = _txtClipCircles.get()) {
                cover->SetActive(false);
                cover->SetActive(true);
            }
            _clippingPos = position;
            // For a circle the box is a square of the full diameter, in UI units. It is not moved
            // here; the clipping emphasis puts it at the stored middle.
            if (engine::ui::BoxCollider* box = _boxClick.get()) box->size = {size.x, size.x};
            return;
        }
    }
    // No rectangle or circle was found, so the step gets a dim cover without a hole.
    ShowFullCover();
}

// Takes a world position but a box size in the collider's own units. A width or height of zero or
// less keeps the present size.
void IngameTutorialPopup::SetClickArea(bool visible, engine::Vector3 worldPos, float width, float height) {
    engine::ui::Button* click = _btnClick.get();
    if (!click) return;
    click->gameObject()->SetActive(visible);
    click->gameObject()->SetPosition(worldPos);
    if (width > 0.0f && height > 0.0f)
        if (engine::ui::BoxCollider* box = _boxClick.get()) box->size = {width, height};
}

// Shifts the fixed offsets by the step's y. With y = 200 the text is at (40, 200), the character
// at (-285, 200) and the skip button at (270, 85).
void IngameTutorialPopup::PlaceSpeech(const TutoSequence& step) {
    const float y = static_cast<float>(step.GetTextPosY());
    if (engine::ui::Label* label = _lblText.get())
        label->gameObject()->SetLocalPosition(kSpeechAt + engine::Vector3{0.0f, y, 0.0f});
    // The band, the character and the skip button go with the text: the band lies behind it,
    // not over the middle of the board.
    if (engine::GameObject* background = _spPopupBackground.get())
        background->SetLocalPosition({0.0f, y, 0.0f});
    if (engine::GameObject* character = _posChar.get())
        character->SetLocalPosition(kCharacterAt + engine::Vector3{0.0f, y, 0.0f});
    if (engine::ui::Button* skip = _btnSkip.get())
        skip->gameObject()->SetLocalPosition(kSkipAt + engine::Vector3{0.0f, y, 0.0f});
}

// With showAll false the text is set and placed and the panel goes on, but the label and band stay
// hidden; ShowCharacterStep reveals them later. Without a text the bubble is left alone and only
// the character may change.
void IngameTutorialPopup::ShowSpeech(const TutoSequence& step, bool showAll) {
    if (!step.GetTextId().empty()) {
        if (engine::ui::Label* label = _lblText.get()) {
            label->SetText(LocalizedString::GetString(step.GetTextId()));
            if (engine::ui::TweenAlpha* fade = _tweenAlphaText.get()) {
                // Rewound first, so the fade runs from the start for every new text and not only
                // for the first.
                fade->ResetToBeginning();
                fade->PlayForward();
            }
            label->gameObject()->SetActive(showAll);
        }
        PlaceSpeech(step);
        if (engine::GameObject* background = _spPopupBackground.get()) background->SetActive(showAll);
        if (_pnlTextPopup) _pnlTextPopup->gameObject()->SetActive(true);
        ApplySkipRule();
    }
    if (showAll) PlayEmotion(step.GetTutoEmotion());
}

// Loads the character if Open could not. A mood without an animation hides it, and every mood but
// StartOneStage loops.
void IngameTutorialPopup::PlayEmotion(TutoEmotion emotion) {
    const char* name = EmotionAnimation(emotion);
    if (!_spineCat && _posChar) _spineCat = LoadPlaceholderSpine(kCharacter, _posChar.get(), 3);
    engine::anim::SkeletonAnimation* cat = _spineCat.get();
    if (!cat) return;
    if (!name) {
        cat->gameObject()->SetActive(false);
        return;
    }
    cat->state().SetAnimation(0, name, emotion != TutoEmotion::TutoEmotion_StartOneStage);
    cat->state().Update(0.0f);
    cat->gameObject()->SetActive(true);
}

void IngameTutorialPopup::ShowCharacterStep(const TutoSequence& step) {
    ShowSpeech(step, false);
    // ShowEmphasis has already run for this step and may have switched the hand on. The hand and
    // the skip button, which ShowSpeech has just refreshed, wait for the delayed call below.
    if (engine::GameObject* hand = _objHand.get()) hand->SetActive(false);
    if (_btnSkip) _btnSkip->gameObject()->SetActive(false);
    PlayEmotion(step.GetTutoEmotion());
    if (step.GetTutoEmotion() != TutoEmotion::TutoEmotion_StartOneStage) return;
    engine::anim::SkeletonAnimation* cat = _spineCat.get();
    if (!cat) return;
    // Queued behind "start", which plays once, so the character goes on moving afterwards.
    cat->state().AddAnimation(0, "idle_2", true, 0.0f);
    const float length = engine::anim::AnimationTable::Duration(kCharacter, "start");
    if (length <= 0.0f) return;
    const engine::Ref<IngameTutorialPopup> self(this);
    const std::vector<TutoMatrix> highlight = step.GetHighlightCandyVec();
    // The bubble appears 0.4 seconds before "start" ends: after 1.6 seconds for a length of 2.0,
    // and without delay for one shorter than 0.4. The lambda holds its own copy of the step, since
    // the script may be gone by then.
    Invoke(std::max(0.0f, length - 0.4f), [self, step] {
        IngameTutorialPopup* popup = self.get();
        if (!popup) return;
        if (engine::ui::Label* label = popup->_lblText.get()) label->gameObject()->SetActive(true);
        if (engine::GameObject* background = popup->_spPopupBackground.get()) background->SetActive(true);
        popup->ApplySkipRule();
        if (engine::GameObject* cover = popup->_txtClipCircles.get()) cover->SetActive(true);
        if (engine::GameObject* hand = popup->_objHand.get()) hand->SetActive(true);
        if (!step.GetHighlightCandyVec().empty()) popup->ShowHighlightCandy(step);
    });
}

// Lifts the step's pieces above the cover by hanging them on this popup. PutBackLiftedCandy
// reverses it. A step must not name a cell twice, as the second entry would record this popup as
// the parent to go back to.
void IngameTutorialPopup::ShowHighlightCandy(const TutoSequence& step) {
    if (!LiveBoard()) return;
    for (const TutoMatrix& cell : step.GetHighlightCandyVec()) {
        Candy* candy = StepCandy(cell);
        if (!candy) continue;
        // A tween still moving the piece is stopped before the piece changes parent.
        candy->TweenStop();
        _lstHighlightCandyParent.emplace_back(candy->gameObject()->parent());
        _lstHighlightCandy.emplace_back(candy);
        candy->gameObject()->SetParent(gameObject(), true);
        candy->SetCandyDepth(CandyDepth::Animation, -1.0f);
    }
}

void IngameTutorialPopup::ShowArrow(const TutoSequence& step) {
    engine::GameObject* arrow = _objArrow.get();
    if (!arrow) return;
    arrow->SetActive(false);
    engine::anim::SkeletonAnimation* spine = _spineArrow.get();
    if (!spine) return;
    // Only the first arrow of the step is used. The caller has checked that both lists hold an
    // entry.
    const int kind = static_cast<int>(step.GetArrowEmphasis()[0]);
    const engine::Vector2 at = step.GetArrowEmphasisPosVec()[0];
    if (kind >= 0 && kind <= 7) {
        arrow->SetActive(true);
        spine->gameObject()->SetActive(true);
        spine->state().SetAnimation(0, kind == 0 ? "idle_02" : "idle_01", true);
        arrow->SetLocalPosition({at.x, at.y, 0.0f});
        if (kind == 0) spine->gameObject()->SetLocalScale({0.5f, 0.5f, 0.5f});
        // Indexed by the arrow kind and applied from kind 2 on: kind 3 turns by 180 degrees, kind
        // 6 by 90.
        constexpr float kTurns[] = {0.0f, 0.0f, 0.0f, 180.0f, 135.0f, -135.0f, 90.0f, 270.0f};
        if (kind >= 2) spine->gameObject()->SetLocalEulerAngles({0.0f, 0.0f, kTurns[kind]});
        return;
    }
    if (kind == static_cast<int>(TutoArrow::TutoArrow_Circle)) {
        // The hand object must be active for its child ring to show, so just the hand's skeleton
        // is hidden and the ring appears alone.
        if (engine::GameObject* hand = _objHand.get()) {
            hand->SetActive(true);
            hand->SetLocalPosition({at.x, at.y, 0.0f});
            if (auto* spineHand = _spineHand.get()) spineHand->gameObject()->SetActive(false);
        }
        if (EffectControl* ring = _effectCirecle.get()) ring->gameObject()->SetActive(true);
    }
}

// ---- Emphasis and the hand ----

void IngameTutorialPopup::ShowEmphasis(const TutoSequence& step) {
    const int emphasis = static_cast<int>(step.GetTutoEmphasis());
    if (!_objHand || emphasis < 1 || emphasis > 11) return;
    const engine::Vector2 screen = Util::GetLocalScreenSize();
    switch (step.GetTutoEmphasis()) {
        case TutoEmphasis::TutoEmphasis_HandTextPos:
        case TutoEmphasis::TutoEmphasis_DelayHandTextPos: {
            engine::ui::Label* label = _lblText.get();
            if (!label || !_spPopupBackground || !_pnlTextPopup) return;
            // The corner of the text, measured from its middle: a label of 540 by 120 gives (270,
            // -60) before the conversion to world units.
            const engine::Vector3 offset =
                _objHand->parent()->TransformPoint({static_cast<float>(label->width()) * 0.5f,
                                                    -static_cast<float>(label->height()) * 0.5f, 0.0f});
            const engine::Vector3 target = label->gameObject()->position() + offset;
            if (step.GetTutoEmphasis() == TutoEmphasis::TutoEmphasis_HandTextPos) {
                // Without a delay the tap is allowed at once. In the delayed case below the
                // permission comes with the hand.
                _canNextable = true;
                _objHand->SetActive(true);
                StartCoroutine(PositionRoutine(target, 0.0f));
            } else {
                StartCoroutine(PositionRoutine(target, cTutorialDelay));
            }
            // A tap anywhere on the screen counts, not just one on the text.
            SetClickArea(true, engine::Vector3::Zero(), screen.x, screen.y);
            return;
        }
        case TutoEmphasis::TutoEmphasis_HandWithCircle:
        case TutoEmphasis::TutoEmphasis_DelayHand:
        case TutoEmphasis::TutoEmphasis_DelayHandTouch:
        case TutoEmphasis::TutoEmphasis_DelayHandWithCircle:
        case TutoEmphasis::TutoEmphasis_HandBlack: {
            const TutoMatrix cell = step.GetEmphasisMatrix();
            if (cell.row < 0 || cell.column < 0 || !LiveBoard()) return;
            const TutoEmphasis kind = step.GetTutoEmphasis();
            if (kind == TutoEmphasis::TutoEmphasis_DelayHand ||
                kind == TutoEmphasis::TutoEmphasis_DelayHandTouch) {
                StartCoroutine(CellRoutine(cell.row, cell.column, cTutorialDelay, false));
                // The board accepts touches on the listed cells alone, so the player makes the
                // move on the board itself. No click area is opened for these two kinds.
                LiveBoard()->SetTutorialTouch(kind == TutoEmphasis::TutoEmphasis_DelayHand
                                                  ? step.GetHighlightCandyVec()
                                                  : step.GetTouchCandyVec());
                _activateMatrix = cell;
                return;
            }
            if (kind == TutoEmphasis::TutoEmphasis_HandWithCircle) _canNextable = true;
            StartCoroutine(CellRoutine(
                cell.row, cell.column,
                kind == TutoEmphasis::TutoEmphasis_DelayHandWithCircle ? cTutorialDelay : 0.0f, true));
            // A piece on the cell takes the tap itself, so it is exempted from the lock that
            // ClearDisplay put on the board. An empty cell has nothing to touch, and the whole
            // screen becomes the tap area.
            if (Candy* candy = StepCandy(cell)) {
                candy->TutorialTouch(true);
                candy->SetTouchEnabled(true);
            } else {
                SetClickArea(true, engine::Vector3::Zero(), screen.x, screen.y);
            }
            _activateMatrix = cell;
            return;
        }
        case TutoEmphasis::TutoEmphasis_DelayAuto:
            if (!_pSavedTutorialData) return;
            StartCoroutine(PositionRoutine(_clippingPos, cTutorialDelay));
            // A small area at the hole's middle, or at the zero point when the step cut no hole.
            SetClickArea(true, _clippingPos, 30.0f, 30.0f);
            return;
        case TutoEmphasis::TutoEmphasis_ClippingPos: {
            if (!_pSavedTutorialData) return;
            StartCoroutine(PositionRoutine(_clippingPos, cTutorialDelay));
            // Keeps the size that ShowClippingCover gave the box: 150 by 60 for a rectangle of 300
            // by 120, and 200 by 200 for a circle 200 wide.
            const engine::Vector2 extent = _boxClick ? _boxClick->size : engine::Vector2{};
            SetClickArea(true, _clippingPos, static_cast<float>(static_cast<int>(extent.x)),
                         static_cast<float>(static_cast<int>(extent.y)));
            return;
        }
        case TutoEmphasis::TutoEmphasis_ObjectPos:
            StartCoroutine(PositionRoutine(engine::Vector3::Zero(), cTutorialDelay));
            return;
        case TutoEmphasis::TutoEmphasis_PaintColorPos: {
            const int type = static_cast<int>(step.GetStageItemType());
            // For types 7 to 12 the picker must already be open, because the colour's place is
            // read from it. No click area is opened, so the popup does not cover the colour.
            StartCoroutine(PositionRoutine(
                type >= 7 && type <= 12 ? StageItemBasePosition(step) : engine::Vector3::Zero(), 0.0f));
            return;
        }
        default:
            return;
    }
}

// The point at which a delayed step begins to accept taps: the permission is given together with
// the hand.
void IngameTutorialPopup::ShowHandAt(engine::Vector3 worldPos, bool ring) {
    _canNextable = true;
    if (engine::GameObject* hand = _objHand.get()) {
        hand->SetPosition(worldPos);
        hand->SetActive(true);
    }
    if (engine::anim::SkeletonAnimation* spine = _spineHand.get()) {
        spine->gameObject()->SetActive(true);
        // Plays "start" once and then loops "idle", from the beginning each time the hand is put
        // up.
        spine->state().SetAnimation(0, "start", false);
        spine->state().AddAnimation(0, "idle", true, 0.0f);
        spine->state().Update(0.0f);
    }
    if (EffectControl* effect = _effectCirecle.get()) effect->gameObject()->SetActive(ring);
}

// Even with no delay it waits a frame, so the hand never appears within the call that set up the
// step.
engine::Routine IngameTutorialPopup::PositionRoutine(engine::Vector3 worldPos, float delay) {
    if (delay > 0.0f)
        co_await engine::WaitSeconds{delay};
    else
        co_await engine::WaitFrame{};
    ShowHandAt(worldPos, false);
}

// Waits for the delay, or for one frame when there is neither a delay nor a ring. With a ring and
// no delay it does not wait at all.
engine::Routine IngameTutorialPopup::CellRoutine(int row, int column, float delay, bool ring) {
    if (delay > 0.0f)
        co_await engine::WaitSeconds{delay};
    else if (!ring)
        co_await engine::WaitFrame{};
    // Fetched after the wait, because the board may have gone in the meantime. The cell's place is
    // also read only now.
    PhaseState* board = LiveBoard();
    if (!board) co_return;
    engine::Vector3 at = board->CandyWorldPosition(row, column);
    // A slight shift in z keeps the hand from sharing the exact depth of the piece it points at.
    at.z -= 0.001f;
    ShowHandAt(at, ring);
}

// Moves the hand to a given place on the next frame, without the ring. Like every use of
// ShowHandAt it also allows the tap.
void IngameTutorialPopup::EmphasisUseItem(engine::Vector3 worldPos) {
    StartCoroutine(PositionRoutine(worldPos, 0.0f));
}

// ---- Booster and paint steps ----

void IngameTutorialPopup::ShowStageItemStep(const TutoSequence& step) {
    UIManager* views = UIManager::PeekInstance();
    // The picker of an earlier paint step is closed before the booster panel opens.
    if (views) views->HidePanel(UI_VIEW::IngamePaintPopup);
    PhaseState* board = LiveBoard();
    const TutoMatrix cell = step.GetStageItemMatrix();
    if (step.GetTutoCover() == TutoCover::TutoCover_Clipping) {
        // A copy, since a position may be added to it and the step itself must not change.
        std::vector<engine::Vector2> positions = step.GetClippingPosVec();
        if (positions.empty() && board) {
            const engine::GameObject* camera = gameObject()->parent();
            const engine::Vector3 world = board->CandyWorldPosition(cell.row, cell.column);
            // The cell's world place is turned back into the parent's space, because
            // ShowClippingCover converts every listed position to world units itself.
            const engine::Vector3 local = camera ? camera->InverseTransformPoint(world) : world;
            positions.push_back({local.x, local.y});
        }
        ShowClippingCover(step, positions);
    }
    int type = static_cast<int>(step.GetStageItemType());
    ColorType color = ColorType::ColorType_None;
    // A paint type stands for the brush with a colour: type 9 becomes the brush with colour value
    // 3. This must precede the range test below, which accepts only 1 to 5.
    if (type >= 7 && type <= 12) {
        color = static_cast<ColorType>(type - 6);
        type = static_cast<int>(StageItemType::StageItemType_Brush);
    }
    UseStageItem* panel = nullptr;
    StageManager* manager = StageManager::PeekInstance();
    IngameFrontNode* hud = manager ? manager->GetIngameFrontNode() : nullptr;
    if (board && hud && type >= 1 && type <= 5) {
        const engine::Ref<IngameTutorialPopup> self(this);
        panel = hud->OpenTutorialStageItemPopup(
            static_cast<StageItemType>(type), cell.row, cell.column,
            [self] {
                IngameTutorialPopup* popup = self.get();
                // The panel may call back after the tutorial was hidden, so the popup must exist
                // and be active before the next step starts.
                if (popup && popup->gameObject()->activeInHierarchy()) popup->StartDisplay();
            },
            color);
    }
    if (!panel) {
        // No panel to move the tutorial on (no booster, or none could open): go on at once.
        StartDisplay(true);
        // Nothing may be read from step after StartDisplay, which can drop the script behind it.
        return;
    }
    if (auto* hand = _objHand ? _objHand->GetComponent<engine::ui::Panel>() : nullptr) {
        // Lifts the hand over the panel's buttons: with the hand at 33 and the buttons at 40 it
        // goes to 41 and the ring to 40. Over lower buttons it still rises by one.
        hand->sortingOrder = std::max(hand->sortingOrder, panel->GetButtonSortingOrder()) + 1;
        // The ring sits just under the hand.
        if (EffectControl* ring = _effectCirecle.get()) ring->SetSortLayer(hand->sortingOrder - 1);
    }
    // The hand points at the target cell for every booster except the shuffle.
    if (type != static_cast<int>(StageItemType::StageItemType_Shuffle))
        StartCoroutine(CellRoutine(cell.row, cell.column, 0.0f, false));
}

void IngameTutorialPopup::ShowPaintStep(const TutoSequence& step) {
    UIManager* views = UIManager::PeekInstance();
    auto* picker =
        views ? dynamic_cast<IngamePaintPopup*>(views->ShowPanel(UI_VIEW::IngamePaintPopup)) : nullptr;
    if (!picker) return;
    // Raises the tutorial above the picker when needed and never lowers it. If the picker's
    // highest order is 40, the root goes to 41, the speech to 42 and the hand to 44.
    if (engine::ui::Panel* root = rootPanel.get())
        SetTutorialOrder(std::max(root->sortingOrder, picker->GetHighSortingOrder() + 1));
    StageManager* manager = StageManager::PeekInstance();
    IngameFrontNode* hud = manager ? manager->GetIngameFrontNode() : nullptr;
    IngameStageItemNode* bar = hud ? hud->stageItemNode() : nullptr;
    if (!bar) return;
    const int type = static_cast<int>(step.GetStageItemType());
    // Types 7 to 12 become colour values 1 to 6. Any other type gives 0.
    const auto color = static_cast<ColorType>(type >= 7 && type <= 12 ? type - 6 : 0);
    engine::GameObject* brush = bar->GetButtonObject(StageItemType::StageItemType_Brush);
    picker->OpenTutorial(brush, brush ? brush->parent() : nullptr, color);
    views->SetDimmedAreaActive(false);
    // The hand and the hole take their places from the picker, so they are set a frame after it
    // opens.
    if (step.GetTutoEmphasis() != TutoEmphasis::TutoEmphasis_None || !step.GetClippingSizeVec().empty())
        StartCoroutine(EndOfFrameRoutine(step));
}

// Takes the step by value, because the routine outlives the call and the saved script may be
// replaced or dropped during the wait.
engine::Routine IngameTutorialPopup::EndOfFrameRoutine(TutoSequence step) {
    co_await engine::WaitFrame{};
    if (step.GetTutoEmphasis() != TutoEmphasis::TutoEmphasis_None) ShowEmphasis(step);
    if (!step.GetClippingSizeVec().empty()) ShowClippingCover(step, step.GetClippingPosVec());
}

// ---- Endings ----

void IngameTutorialPopup::StartTimer(float seconds) {
    // One timer at a time: while one is pending, a further request is ignored and the first keeps
    // its time.
    if (_timerId) return;
    const engine::Ref<IngameTutorialPopup> self(this);
    _timerId = Invoke(seconds, [self] {
        if (IngameTutorialPopup* popup = self.get()) {
            // Cleared before the next step starts, as that step may want a timer of its own and
            // would be refused while the old id is set.
            popup->_timerId = 0;
            popup->OnTimerDelayAuto();
        }
    });
}

void IngameTutorialPopup::OnTimerDelayAuto() {
    StartDisplay(true);
}

void IngameTutorialPopup::OnNotifyTutorial() {
    StartDisplay(true);
}

// Tells the caller whether a tap counts, without moving to the next step. An accepted tap clicks
// and, for a step aimed at a cell, closes the circle's hole.
bool IngameTutorialPopup::IsTutorialClickActivate() {
    if (!_canNextable) return false;
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    if (_activateMatrix.row >= 0 && _activateMatrix.column >= 0)
        if (engine::anim::Renderer* renderer = _rendererCircles.get())
            renderer->material()->SetFloat("_Fade", 0.0f);
    return true;
}

// The click area's handler. A tap before the hand is up is dropped without a sound; an accepted
// one goes on to the next step.
void IngameTutorialPopup::OnClickActivate() {
    if (!_canNextable) return;
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    if (_activateMatrix.row >= 0 && _activateMatrix.column >= 0)
        if (engine::anim::Renderer* renderer = _rendererCircles.get())
            renderer->material()->SetFloat("_Fade", 0.0f);
    StartDisplay(true);
}

// Judged from the step's type and emphasis and not from the tap permission, so it is already true
// while a delayed hand has yet to appear.
bool IngameTutorialPopup::IsWaitingForTap() const {
    const TutoSequence* step = CurrentSequence();
    if (!step) return false;
    const TutoType type = step->GetTutoType();
    return (type == TutoType::TutoType_Normal || type == TutoType::TutoType_CharAnim) &&
           step->GetTutoEmphasis() != TutoEmphasis::TutoEmphasis_None;
}

// ---- Skip ----

void IngameTutorialPopup::ApplySkipRule() {
    engine::ui::Button* skip = _btnSkip.get();
    if (!skip) return;
    const StageManager* manager = StageManager::PeekInstance();
    const int stage = manager ? manager->GetStageInfo().GetStageNum() : 0;
    const int head = LocalData::playerData ? LocalData::playerData->headStage() : 0;
    skip->gameObject()->SetActive(DebugManager::IsOnlyOneSceneIngame() || stage != head);
}

// The button lies under the speech panel, so this is also false while a step shows no speech, and
// the back key then has no effect.
bool IngameTutorialPopup::IsPossibilitySkip() const {
    const engine::ui::Button* skip = _btnSkip.get();
    return skip && skip->gameObject()->activeInHierarchy();
}

bool IngameTutorialPopup::IsShowTextPopup() const {
    return _pnlTextPopup && _pnlTextPopup->gameObject()->activeInHierarchy();
}

void IngameTutorialPopup::OnClickSkip() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    // Clearing locks the board and EndTutorial unlocks it, so the two calls must stay in this
    // order.
    ClearDisplay();
    EndTutorial("skip");
}

bool IngameTutorialPopup::CallAndoirdBackKey() {
    UIPnlView::CallAndoirdBackKey();
    // The picker refuses to close in the tutorial state and stays open.
    if (UIManager* views = UIManager::PeekInstance();
        views && views->IsContaineViewStack(UI_VIEW::IngamePaintPopup))
        if (auto* picker = views->GetpnlView<IngamePaintPopup>(UI_VIEW::IngamePaintPopup))
            picker->OnClickSkip();
    // The same path as a tap on the skip button. EndTutorial then deals with views that are still
    // above the tutorial.
    OnClickSkip();
    return true;
}

// ---- Read-outs ----

float IngameTutorialPopup::CircleValue(const char* name) const {
    const engine::anim::Renderer* renderer = _rendererCircles.get();
    const auto material = renderer ? renderer->sharedMaterial() : nullptr;
    return material ? material->GetFloat(name) : 0.0f;
}

// The colour's four parts carry the lower left corner and then the width and height, in world
// units. All are zero when no hole was written.
engine::Color IngameTutorialPopup::ClipRect() const {
    const engine::anim::Renderer* renderer = _rendererRect.get();
    const auto material = renderer ? renderer->sharedMaterial() : nullptr;
    return material ? material->GetColor("_Clip", {0.0f, 0.0f, 0.0f, 0.0f})
                    : engine::Color{0.0f, 0.0f, 0.0f, 0.0f};
}

// Looks at the cover's own switch, so it can be true while the popup above it is inactive. The
// full cover counts too, since it uses the same object.
bool IngameTutorialPopup::IsCircleCoverShown() const {
    return _txtClipCircles && _txtClipCircles->activeSelf();
}

bool IngameTutorialPopup::IsRectCoverShown() const {
    return _txtClipRect && _txtClipRect->activeSelf();
}

// Returns the object even while it is switched off. Null means that the button has not been bound.
engine::GameObject* IngameTutorialPopup::clickArea() const {
    return _btnClick ? _btnClick->gameObject() : nullptr;
}

engine::anim::SkeletonAnimation* IngameTutorialPopup::arrowSpine() const {
    return _spineArrow.get();
}

engine::anim::SkeletonAnimation* IngameTutorialPopup::characterSpine() const {
    return _spineCat.get();
}
