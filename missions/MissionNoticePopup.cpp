#include "missions/MissionNoticePopup.h"

#include <vector>

#include "board/StageManager.h"
#include "devtools/DebugManager.h"
#include "engine/anim/AnimationTable.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Tile.h"
#include "pieces/Candy.h"
#include "ui/UIDimmedArea.h"
#include "ui/UIManager.h"

namespace {

constexpr const char* kRemovePath = "Nodes/MovePos/RemoveCountNode";
constexpr const char* kBossPath = "Nodes/MovePos/BossNode";

}  // namespace

MissionNoticePopup* MissionNoticePopup::Build(engine::GameObject* object) {
    engine::GameObject* nodes = engine::GameObject::Create("Nodes", object);
    engine::GameObject* move = engine::GameObject::Create("MovePos", nodes);
    engine::GameObject::Create("BackGround", move);
    engine::GameObject::Create("SpinePos", move);
    engine::GameObject* remove = engine::GameObject::Create("RemoveCountNode", move);
    engine::GameObject* table = engine::GameObject::Create("Table", remove);
    table->AddComponent<engine::ui::Grid>()->cellWidth = 96.0f;
    for (int slot = 1; slot <= kIconCount; ++slot) {
        engine::GameObject* icon = engine::GameObject::Create("Sprite" + std::to_string(slot), table);
        icon->AddComponent<engine::ui::Sprite>()->SetDimensions(80, 80);
        engine::GameObject::Create("lblMissionCount", icon)->AddComponent<engine::ui::Label>();
    }
    engine::GameObject* boss = engine::GameObject::Create("BossNode", move);
    engine::GameObject* spBoss = engine::GameObject::Create("spBoss", boss);
    engine::GameObject::Create("lblShield", spBoss)->AddComponent<engine::ui::Label>();
    // The character stands left of the goal icons and their counts.
    engine::GameObject::Create("charPos", nodes)->SetLocalPosition({kCharacterX, 0.0f, 0.0f});
    auto* notice = object->AddComponent<MissionNoticePopup>();
    notice->AutoSetting();
    return notice;
}

void MissionNoticePopup::AutoSetting() {
    engine::GameObject* root = gameObject();
    _removeNode = root->Find(kRemovePath);
    _bossNode = root->Find(kBossPath);
    if (engine::GameObject* label = root->Find(std::string(kBossPath) + "/spBoss/lblShield"))
        _lblShield = label->GetComponent<engine::ui::Label>();
    _charPos = root->Find("Nodes/charPos");
    for (int slot = 0; slot < kIconCount; ++slot) {
        engine::GameObject* icon =
            root->Find(std::string(kRemovePath) + "/Table/Sprite" + std::to_string(slot + 1));
        if (!icon) continue;
        _arrSpriteCandy[static_cast<size_t>(slot)] = icon->GetComponent<engine::ui::Sprite>();
        if (engine::GameObject* label = icon->Find("lblMissionCount"))
            _arrLblCount[static_cast<size_t>(slot)] = label->GetComponent<engine::ui::Label>();
    }
    root->SetActive(false);
}

void MissionNoticePopup::SetData(Clear1Tag type) {
    _clearType = type;
    gameObject()->SetActive(true);
    engine::World::Current().SetTimeScale(kTimeScale);
    StageManager* manager = StageManager::PeekInstance();
    if (!manager) return;
    const StageInfo& stage = manager->GetStageInfo();
    const Clear1Tag kind = stage.GetFinishType();
    if (engine::GameObject* remove = _removeNode.get())
        remove->SetActive(kind == Clear1Tag::COMPLETE1_BLOCKCOUNT);
    if (engine::GameObject* boss = _bossNode.get())
        boss->SetActive(kind == Clear1Tag::COMPLETE1_KILLGUARDIAN);
    if (kind == Clear1Tag::COMPLETE1_KILLGUARDIAN)
        if (engine::ui::Label* label = _lblShield.get())
            label->SetText(std::to_string(stage.GetBossShieldNum()) + "+");
    if (kind == Clear1Tag::COMPLETE1_BLOCKCOUNT) {
        for (const auto& sprite : _arrSpriteCandy)
            if (engine::ui::Sprite* s = sprite.get()) s->gameObject()->SetActive(false);
        const std::map<int, int> targets = StageManager::ParseMissionData(stage.GetMissionData());
        int slot = 0;
        for (const auto& [key, count] : targets) {
            if (slot >= kIconCount) break;
            if (engine::ui::Sprite* sprite = _arrSpriteCandy[static_cast<size_t>(slot)].get()) {
                sprite->SetSpriteName(Candy::GetMissionIconSpriteName(key));
                sprite->gameObject()->SetActive(true);
            }
            if (engine::ui::Label* label = _arrLblCount[static_cast<size_t>(slot)].get())
                label->SetText(std::to_string(count));
            ++slot;
        }
    }
    // The character: the boss on boss stages, turned a little; the balance character on balance
    // stages; else the main one.
    if (engine::GameObject* old = _character.get()) engine::Destroy(old);
    const GameMode mode = stage.GetGameMode();
    _characterName = mode == GameMode::GAMEMODE_BALANCE        ? "Cha_B"
                     : mode == GameMode::GAMEMODE_KILLGUARDIAN ? IngameObjectFileName::cChar_Boos
                                                               : "Cha_A";
    bool boss = mode == GameMode::GAMEMODE_KILLGUARDIAN;
    // The developer switch testTime1 picks a character of its own (0, 1 or 2).
    bool lowered = false;
    if (DebugManager::testTime1 == 0.0f) {
        _characterName = "Cha_A";
        boss = false;
    } else if (DebugManager::testTime1 == 1.0f) {
        _characterName = "Cha_B";
        boss = false;
        lowered = true;
    } else if (DebugManager::testTime1 == 2.0f) {
        _characterName = IngameObjectFileName::cChar_Boos;
        boss = true;
    }
    if (engine::GameObject* pos = _charPos.get()) {
        engine::GameObject* character = engine::GameObject::Create(_characterName, pos);
        auto* tile = character->AddComponent<engine::ui::Tile>();
        tile->SetDimensions(140, 140);
        tile->mark = _characterName;
        if (lowered) character->SetLocalPosition({0.0f, kLoweredCharacterY, 0.0f});
        if (boss) character->SetLocalRotation(engine::Quaternion::AngleZ(kBossRotation));
        character->SetLocalScale({0.9f, 0.9f, 1.0f});
        _character = character;
    }
}

float MissionNoticePopup::characterRotation() const {
    const engine::GameObject* character = _character.get();
    return character ? character->localRotation().EulerAngles().z : 0.0f;
}

engine::Vector3 MissionNoticePopup::characterPosition() const {
    const engine::GameObject* character = _character.get();
    return character ? character->localPosition() : engine::Vector3{};
}

std::string MissionNoticePopup::shieldText() const {
    const engine::ui::Label* label = _lblShield.get();
    return label ? label->text() : std::string();
}

void MissionNoticePopup::Open() {
    if (_isOpen) return;
    _isOpen = true;
    gameObject()->SetActive(true);
    engine::Trace::Event("stage.notice",
                         {{"open", true}, {"timeScale", engine::World::Current().timeScale()}});
    _timer = Invoke(engine::anim::AnimationTable::Duration(kAsset, kAnimation), [this] { Finish(); });
}

void MissionNoticePopup::Update() {
    // Holding a touch speeds the notice up; letting go does not slow it down again.
    if (_isOpen && engine::ui::Input::isTouching()) engine::World::Current().SetTimeScale(kTouchTimeScale);
}

void MissionNoticePopup::Finish() {
    if (!_isOpen) return;
    _isOpen = false;
    if (_timer != 0) CancelInvoke(_timer);
    _timer = 0;
    gameObject()->SetActive(false);
    engine::Trace::Event("stage.notice", {{"open", false}});
    // The backdrop the goal panel turned on goes with the notice (it would swallow every tap).
    if (UIManager* views = UIManager::PeekInstance())
        if (UIDimmedArea* dimmed = views->GetDimmedArea()) dimmed->OffDimmedAreaWithFadeOut();
    if (StageManager* manager = StageManager::PeekInstance()) manager->StartGame();
}

void MissionNoticePopup::OnDisable() {
    if (engine::World* world = engine::World::CurrentOrNull()) world->SetTimeScale(1.0f);
}

void MissionNoticePopup::OnDestroy() {
    if (_timer != 0) CancelInvoke(_timer);
    _timer = 0;
}
