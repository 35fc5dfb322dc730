/*
 * Runs the in-game option menu, a column of round buttons that rises out of the resume button.
 * AutoSetting creates and binds the buttons; each completed show then locks them, sends three of
 * them upward and unlocks all four when the top one lands. The stage manager is told that the menu
 * is up when the show completes and that it is gone when the hide completes. Mute state lives in
 * SoundManager, and the off marks are only redrawn from it.
 */
#include "ingame_ui/IngameOptionPopup.h"

#include "board/StageHud.h"
#include "board/StageManager.h"
#include "core/Util.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Ease.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Tweens.h"
#include "fx/EffectSound.h"
#include "fx/SoundManager.h"
#include "ui/ButtonBinding.h"
#include "ui/UIManager.h"

namespace {

namespace eui = engine::ui;

// The resume button sits in the lower left corner, inside the screen; the column flies up out of
// it. Placed on the design screen and kept at that distance from the corner on any other.
constexpr engine::Vector3 kStopPosition{-262.0f, -510.0f, 0.0f};

// Converts the design position to the current screen through the UI manager; with no manager the
// design position is used unchanged.
engine::Vector3 StopPlace() {
    UIManager* views = UIManager::PeekInstance();
    return views ? views->ConvertAnchorUIPos(eui::Anchor::Side::BottomLeft, kStopPosition) : kStopPosition;
}

// Each button starts at the resume button's place, and callers that want another spot move the
// returned object. The optional "Off" child starts hidden and is switched by ShowMarks.
engine::GameObject* AddButton(engine::GameObject* root, const char* name, const char* sprite,
                              const char* text, bool offMark) {
    engine::GameObject* object = engine::GameObject::Create(name, root);
    object->SetLocalPosition(StopPlace());
    auto* face = object->AddComponent<eui::Sprite>();
    face->SetSpriteName(sprite);
    face->SetDimensions(96, 96);
    face->depth = 2;
    object->AddComponent<eui::BoxCollider>();
    object->AddComponent<eui::Button>();
    auto* label = engine::GameObject::Create("lbl", object)->AddComponent<eui::Label>();
    label->SetText(text);
    label->SetFontSize(22);
    label->SetDimensions(90, 30);
    label->depth = 3;
    if (offMark) {
        engine::GameObject* off = engine::GameObject::Create("Off", object);
        auto* mark = off->AddComponent<eui::Sprite>();
        mark->SetSpriteName("icon_off");
        mark->SetDimensions(60, 60);
        mark->depth = 4;
        off->SetActive(false);
    }
    return object;
}

void BuildTree(engine::GameObject* root) {
    // "btnStop" is created last, so finding it means the whole tree was already built and must not
    // be added twice.
    if (root->Find("btnStop")) return;
    AddButton(root, "btnSuccess", "btn_debug", "Success", false)->SetLocalPosition({0.0f, 200.0f, 0.0f});
    AddButton(root, "btnFail", "btn_debug", "Fail", false)->SetLocalPosition({0.0f, 80.0f, 0.0f});
    AddButton(root, "btnExit", "btn_exit", "Exit", false);
    AddButton(root, "btnBGM", "btn_bgm", "Music", true);
    AddButton(root, "btnSound", "btn_sound", "Sound", true);
    AddButton(root, "btnStop", "btn_pause", "Resume", false);
}

template <class T>
engine::Ref<T> FindPart(engine::GameObject* root, const char* path) {
    engine::GameObject* object = root->Find(path);
    return engine::Ref<T>(object ? object->GetComponent<T>() : nullptr);
}

}  // namespace

void IngameOptionPopup::AutoSetting() {
    engine::GameObject* root = gameObject();
    // The tree has to exist before the bindings and the "Off" lookups below, which go by child
    // name.
    BuildTree(root);
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::IngameOptionPopup;
    _btnStageSuccess = BindButton(this, "btnSuccess", &IngameOptionPopup::OnClickStageSuccess);
    _btnStageFail = BindButton(this, "btnFail", &IngameOptionPopup::OnClickStageFail);
    _btnExit = BindButton(this, "btnExit", &IngameOptionPopup::OnClickExit);
    _btnBGM = BindButton(this, "btnBGM", &IngameOptionPopup::OnClickBGM);
    _btnSound = BindButton(this, "btnSound", &IngameOptionPopup::OnClickSound);
    _btnStop = BindButton(this, "btnStop", &IngameOptionPopup::OnClickStop);
    _spriteBGMOff = root->Find("btnBGM/Off");
    _spriteSoundOff = root->Find("btnSound/Off");
}

// Call this after every mute change, since the marks do not follow SoundManager by themselves. A
// mark is visible while its channel is muted.
void IngameOptionPopup::ShowMarks() {
    if (engine::GameObject* off = _spriteBGMOff.get()) off->SetActive(SoundManager::GetMuteBgm());
    if (engine::GameObject* off = _spriteSoundOff.get()) off->SetActive(SoundManager::GetMuteSound());
}

void IngameOptionPopup::OnCompleteShowAction() {
    UIPnlView::OnCompleteShowAction();
    if (StageManager* manager = StageManager::PeekInstance()) manager->setShowOptionPopup(true);
    ShowMarks();
    // The two debug buttons are bound like the others but are switched off each time a show
    // completes.
    for (eui::Button* debug : {_btnStageSuccess.get(), _btnStageFail.get()})
        if (debug) debug->gameObject()->SetActive(false);
    // Presses are refused while the column moves; OnFinishedMove lifts this.
    for (eui::Button* button : {_btnExit.get(), _btnBGM.get(), _btnSound.get(), _btnStop.get()})
        if (button) button->SetIsEnabled(false);
    eui::Button* stop = _btnStop.get();
    if (!stop) return;
    // The resume button does not move, so its position is a stable start for every showing,
    // wherever the last one left the column.
    const engine::Vector3 from = stop->gameObject()->localPosition();
    // Sound ends one step above the resume button, music two and exit three.
    const struct {
        eui::Button* button;
        float rise;
    } column[] = {{_btnSound.get(), kButtonStep},
                  {_btnBGM.get(), 2.0f * kButtonStep},
                  {_btnExit.get(), 3.0f * kButtonStep}};
    for (const auto& [button, rise] : column) {
        if (!button) continue;
        engine::GameObject* object = button->gameObject();
        object->SetLocalPosition(from);
        eui::TweenHandle move = eui::Tweens::LocalMoveTo(object, {from.x, from.y + rise, from.z}, kMoveTime)
                                    .SetDelay(kMoveDelay)
                                    .SetEase(eui::Ease::OutQuart);
        // All three moves share one delay and duration, so the end of the exit button's move
        // stands for the whole column. The callback goes through a Ref and checks it, because the
        // popup may be gone by the time the tween ends.
        if (button == _btnExit.get()) {
            const engine::Ref<IngameOptionPopup> self(this);
            move.OnComplete([self] {
                if (IngameOptionPopup* popup = self.get()) popup->OnFinishedMove();
            });
        }
    }
    // A tap almost anywhere outside the column resumes.
    if (auto* box = stop->gameObject()->GetComponent<eui::BoxCollider>()) {
        // The box is measured from the resume button in the lower left, so its center is shifted
        // up and right by half a screen. On a 720 by 1280 screen it is 1080 by 1920 around (360,
        // 640), reaching from -180 to 900 across and from -320 to 1600 upward, which covers the
        // screen from that corner.
        const engine::Vector2 screen = Util::GetLocalScreenSize();
        box->size = {screen.x * 1.5f, screen.y * 1.5f};
        box->center = {screen.x * 0.5f, screen.y * 0.5f};
    }
}

// Clears the flag set in OnCompleteShowAction; the two must stay paired, or the stage manager
// would go on counting the menu as open.
void IngameOptionPopup::OnCompleteHideAction() {
    UIPnlView::OnCompleteHideAction();
    if (StageManager* manager = StageManager::PeekInstance()) manager->setShowOptionPopup(false);
}

void IngameOptionPopup::OnFinishedMove() {
    for (eui::Button* button : {_btnExit.get(), _btnBGM.get(), _btnSound.get(), _btnStop.get()})
        if (button) button->SetIsEnabled(true);
}

// True only when all four buttons exist and take presses, so it is false during the rise. A
// missing button also counts as not enabled.
bool IngameOptionPopup::buttonsEnabled() const {
    for (eui::Button* button : {_btnExit.get(), _btnBGM.get(), _btnSound.get(), _btnStop.get()})
        if (!button || !button->isEnabled()) return false;
    return true;
}

void IngameOptionPopup::OnClickSound() {
    SoundManager::SetMuteSound(!SoundManager::GetMuteSound());
    ShowMarks();
    // Silent when sound was just muted.
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
}

void IngameOptionPopup::OnClickBGM() {
    // The new state is worked out once, before it is stored, because the same value decides below
    // whether music has to start again.
    const bool mute = !SoundManager::GetMuteBgm();
    SoundManager::SetMuteBgm(mute);
    ShowMarks();
    // Unmuting starts the last played track again; muting starts nothing.
    if (!mute) SoundManager::PlayBGM(SoundManager::lastPlayedBgm, true, BGMState::None);
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
}

void IngameOptionPopup::OnClickStop() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    if (UIManager* views = UIManager::PeekInstance()) views->HidePanel(UI_VIEW::IngameOptionPopup);
}

// The menu is hidden before the exit popup is requested. Without a UI manager only the click sound
// is played.
void IngameOptionPopup::OnClickExit() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    UIManager* views = UIManager::PeekInstance();
    if (!views) return;
    views->HidePanel(UI_VIEW::IngameOptionPopup);
    views->ShowPanel(UI_VIEW::IngameExitPopup);
}

void IngameOptionPopup::OnClickRestart() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    // The start popup is opened for the number of the stage now held by the stage manager, so
    // without a manager nothing opens.
    if (const StageManager* manager = StageManager::PeekInstance())
        StageHud::ShowStartPopup(manager->GetStageInfo().GetStageNum());
}
