/*
 * Runs the stage-clear banner from its opening to the start of the scoring. Show calls Open, which
 * takes or reuses a clear character, starts its animation and then adds effects and sound. Either
 * the animation's Complete event or, without a character, a timer leads to OnEndedAnimation, which
 * hides the view and starts the scoring. _waitingEnd lets that hand-over happen once, and
 * OnDisable withdraws it if the view goes early. The developer previews take the same path but
 * stop before the hand-over.
 */
#include "ingame_ui/IngameScoringPopup.h"

#include "board/IngameObjectFileName.h"
#include "board/StageManager.h"
#include "core/LocalData.h"
#include "core/ObjPoolManager.h"
#include "engine/anim/AnimationTable.h"
#include "engine/anim/Renderer.h"
#include "engine/ui/Panel.h"
#include "fx/EffectManager.h"
#include "fx/EffectSound.h"
#include "fx/EffectType.h"
#include "fx/SoundManager.h"
#include "ingame_ui/IngameFrontNode.h"
#include "social/ChampionsLeagueData.h"
#include "ui/UIManager.h"

namespace {

// False as well when no league data is held.
bool IsChampionsLeagueStage() {
    return LocalData::championsData && LocalData::championsData->GetChampionsIngameMode();
}

// Without a stage manager the stage counts as a normal one.
GameMode StageGameMode() {
    const StageManager* manager = StageManager::PeekInstance();
    return manager ? manager->GetStageInfo().GetGameMode() : GameMode::GAMEMODE_NORMAL;
}

}  // namespace

// The three special modes return their own character whatever championsLeague says; the flag
// matters only for the normal mode, which leaves the switch.
const char* IngameScoringPopup::CharacterAsset(GameMode gameMode, bool championsLeague) {
    switch (gameMode) {
        case GameMode::GAMEMODE_KILLGUARDIAN:
            return IngameObjectFileName::cCharacter_clear_bose;
        case GameMode::GAMEMODE_BALANCE:
            return IngameObjectFileName::cCharacter_clear_balance;
        case GameMode::GAMEMODE_EARTHQUAKE:
            return IngameObjectFileName::cCharacter_clear_earthquake;
        case GameMode::GAMEMODE_NORMAL:
            break;
    }
    return championsLeague ? IngameObjectFileName::cCharacter_clear_league
                           : IngameObjectFileName::cCharacter_clear_normal;
}

const char* IngameScoringPopup::BannerAsset() {
    return CharacterAsset(StageGameMode(), IsChampionsLeagueStage());
}

void IngameScoringPopup::AutoSetting() {
    engine::GameObject* root = gameObject();
    // "PosNormal" speaks for both anchors: they are made together, with the boss anchor 40 higher.
    if (!root->Find("PosNormal")) {
        engine::GameObject::Create("PosNormal", root)->SetLocalPosition({0.0f, 60.0f, 0.0f});
        engine::GameObject::Create("PosBose", root)->SetLocalPosition({0.0f, 100.0f, 0.0f});
    }
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::IngameScoringPopup;
    _posNormal = root->Find("PosNormal");
    _posBose = root->Find("PosBose");
}

void IngameScoringPopup::Show(const VIEW_OPTIONS& showOptions) {
    // Cleared first, so that Open goes through for this showing; a further call to Open before the
    // next Show returns at once.
    _openedThisShow = false;
    UIPnlView::Show(showOptions);
    Open(StageGameMode());
}

void IngameScoringPopup::OnDisable() {
    // Hidden before its end (the scene left): a stale banner starts nothing.
    if (_fallbackTimer != 0) CancelInvoke(_fallbackTimer);
    // Zero means that no timer is pending.
    _fallbackTimer = 0;
    // A completion that still arrives from the character is now ignored by OnEndedAnimation.
    _waitingEnd = false;
    ReturnEffect(_effectShine);
    ReturnEffect(_effectShine1);
}

// Empties the caller's reference before the object is handed back, so the popup no longer holds an
// effect it has given up. An empty reference is fine and does nothing.
void IngameScoringPopup::ReturnEffect(engine::Ref<EffectControl>& effect) {
    EffectControl* control = effect.get();
    effect = {};
    if (!control) return;
    if (EffectManager* effects = EffectManager::PeekInstance())
        effects->ReturnObject(control->gameObject()->name(), control->gameObject());
    control->SetDestory();
}

// Drops the current character first, since Open would otherwise keep it and show the wrong one for
// the new mode. _isTest leaves the HUD character alone and ends the run before the hide and the
// scoring.
void IngameScoringPopup::StartTest(GameMode gameMode) {
    _isTest = true;
    if (engine::anim::SkeletonAnimation* old = _animation.get()) engine::Destroy(old->gameObject());
    _animation = {};
    _openedThisShow = false;
    Open(gameMode);
}

void IngameScoringPopup::Open(GameMode gameMode) {
    if (_openedThisShow) return;
    _openedThisShow = true;
    StageManager* manager = StageManager::PeekInstance();
    if (!_isTest && manager)
        if (IngameFrontNode* hud = manager->GetIngameFrontNode()) hud->StartCatHappy(true);
    const bool league = IsChampionsLeagueStage();
    const Clear1Tag finishType =
        manager ? manager->GetStageInfo().GetFinishType() : Clear1Tag::COMPLETE1_NONE;
    if (_clearType != finishType && _animation) {
        engine::Destroy(_animation->gameObject());
        _animation = {};
    }
    // A character kept from before is reused and just restarted. Its Complete handler is added
    // only here, on creation, so reuse doesn't stack a second one.
    if (!_animation) {
        engine::GameObject* parent =
            gameMode == GameMode::GAMEMODE_KILLGUARDIAN ? _posBose.get() : _posNormal.get();
        ObjPoolManager* pools = ObjPoolManager::GetInstance();
        // With no pool or no anchor the object stays null, and the timer further down takes over.
        engine::GameObject* object =
            pools && parent ? pools->GetObject(CharacterAsset(gameMode, league), parent) : nullptr;
        auto* character = object ? object->GetComponent<engine::anim::SkeletonAnimation>() : nullptr;
        if (character) {
            object->SetLocalPosition({});
            if (auto* renderer = object->GetComponent<engine::anim::MeshRenderer>()) {
                const engine::ui::Panel* root = rootPanel.get();
                renderer->sortingLayerName = "UI";
                renderer->sortingOrder = (root ? root->sortingOrder : 0) + 2;
            }
            _animation = character;
            const engine::Ref<IngameScoringPopup> self(this);
            character->state().Complete.Add([self](engine::anim::TrackEntry& entry) {
                IngameScoringPopup* popup = self.get();
                // The end of any other animation on this character must not start the scoring.
                if (popup && entry.animationName() == kAnimation) popup->OnEndedAnimation();
            });
        }
    }
    // Set before the animation or timer starts, as OnEndedAnimation ignores an end nobody waits
    // for.
    _waitingEnd = true;
    if (engine::anim::SkeletonAnimation* character = _animation.get()) {
        character->state().SetAnimation(0, kAnimation, false);
        // Moves no time forward, but lets the skeleton take its first pose before PlayEffects
        // reads a bone position from it.
        character->Advance(0.0f);
    } else {
        // No character to wait for: the scoring starts after the banner's length.
        _fallbackTimer = Invoke(
            engine::anim::AnimationTable::Duration(CharacterAsset(gameMode, league), kAnimation), [this] {
                // The timer is spent, so its id is cleared before the hide can bring OnDisable to
                // cancel it.
                _fallbackTimer = 0;
                OnEndedAnimation();
            });
    }
    PlayEffects(gameMode, league);
    PlaySound(gameMode);
}

// Needs a character, because the shines are attached to it. Earthquake and balance stages get no
// effects unless they are league stages.
void IngameScoringPopup::PlayEffects(GameMode gameMode, bool championsLeague) {
    EffectManager* effects = EffectManager::PeekInstance();
    engine::anim::SkeletonAnimation* character = _animation.get();
    if (!effects || !character) return;
    const bool normal = gameMode == GameMode::GAMEMODE_NORMAL;
    const bool boss = gameMode == GameMode::GAMEMODE_KILLGUARDIAN;
    if (!championsLeague && !normal && !boss) return;
    const engine::ui::Panel* root = rootPanel.get();
    const int order = root ? root->sortingOrder : 0;
    engine::GameObject* holder = character->gameObject();
    const engine::Vector3 local{0.0f, 0.0f, -1.0f};
    if (championsLeague || normal) {
        // A league stage keeps the zero position. A normal one places the effect at the
        // character's "fx_01" bone, or at zero if the skeleton has no such bone.
        engine::Vector3 at{};
        if (!championsLeague) {
            const engine::anim::Bone* bone = character->skeleton().FindBone(kBoneFx);
            if (bone) at = bone->GetWorldPosition(*holder);
        }
        effects->PlayPoolEffect(EffectType::clear_normal, _posNormal.get(), at, "UI", order + 2, true, true,
                                kClearEffectDelay);
    }
    // So "clear_shine" is left for a boss stage outside the league.
    const EffectType first =
        championsLeague || normal ? EffectType::normal_clear_shine : EffectType::clear_shine;
    // Both shines are kept in members so that OnDisable can return them; the burst above is not
    // tracked here.
    _effectShine = effects->PlayPoolEffect(first, holder, local, "UI", order + 1, false, true);
    _effectShine1 = effects->PlayPoolEffect(EffectType::normal_clear_shine01, holder, local, "UI", order + 2,
                                            false, true);
}

// The music stops for every mode, even where no sound follows. The order of the tests decides: a
// boss stage in the league gets the boss sound, and an earthquake or balance stage gets a sound
// only in the league.
void IngameScoringPopup::PlaySound(GameMode gameMode) {
    SoundManager::StopBGM();
    if (gameMode == GameMode::GAMEMODE_KILLGUARDIAN)
        SoundManager::PlayStrongEffectSound(EffectSound::sound_mission_clear_boss);
    else if (IsChampionsLeagueStage())
        SoundManager::PlayStrongEffectSound(EffectSound::sound_mission_clear_chams);
    else if (gameMode == GameMode::GAMEMODE_NORMAL)
        SoundManager::PlayStrongEffectSound(EffectSound::sound_mission_clear);
}

// Reached from the animation or from the fallback timer. The flag is cleared before anything else,
// so a second end can't start the scoring twice.
void IngameScoringPopup::OnEndedAnimation() {
    if (!_waitingEnd) return;
    _waitingEnd = false;
    if (_isTest) return;
    // Hidden first: the scoring shows its skip banner over the top view.
    if (UIManager* views = UIManager::PeekInstance()) views->HidePanel(UI_VIEW::IngameScoringPopup);
    if (StageManager* manager = StageManager::PeekInstance()) manager->StartScoring();
}
