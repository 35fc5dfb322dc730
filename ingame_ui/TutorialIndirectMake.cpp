/*
 * Builds and plays a small demo board: a grid of candy pieces, a pointing hand, effects and one
 * optional event scene. Build creates the empty object tree, AllMake fills it with skeletons and
 * effects, and DeleteSpine empties it again while keeping the holders. During play, timeline
 * events go through Dispatch to an operation chosen by name, which parses its own text argument,
 * and Update samples the timeline's alpha curves. Pieces live in two parallel lists, _spineBlock
 * and _tutorialBlock, both indexed by _setting.Index(row, column), with null for a cell that has
 * no piece.
 */
#include "ingame_ui/TutorialIndirectMake.h"

#include <charconv>
#include <cmath>
#include <memory>

#include "core/CandyConstData.h"
#include "core/Util.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Renderer.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/io/Files.h"
#include "engine/io/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Trace.h"
#include "engine/ui/Ease.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Tile.h"
#include "engine/ui/Tweens.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/EffectType.h"
#include "fx/FxPool.h"
#include "ingame_ui/HowToPaly.h"
#include "ingame_ui/TutorialBalance.h"
#include "ingame_ui/TutorialObject.h"
#include "pieces/IngameCandyNumberImage.h"

using engine::GameObject;
using engine::Vector3;
using HowToPaly::EventType;
using HowToPaly::HowPlayDepth;
using TutorialEditor::EditCandyType;

namespace {

// Keeps empty fields, so "1,,2" gives three parts and an empty text gives one empty part; the
// result is never an empty list. The parts are views into the given text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        parts.push_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// A whole decimal integer (an optional minus sign and digits); none otherwise.
std::optional<int> Decimal(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so the ptr test rejects "12x". A
    // leading space, a plus sign or a value too large for int comes back as an error.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// A skeletal object of the asset under parent through the resource loader, with a placeholder
// tile (named after the asset) when the loader gives no drawing of its own.
engine::anim::SkeletonAnimation* LoadSpine(const std::string& asset, GameObject* parent, int order) {
    GameObject* object = FxPool::LoadSpineObject(asset, parent);
    auto* spine = object ? object->GetComponent<engine::anim::SkeletonAnimation>() : nullptr;
    if (!spine) return nullptr;
    if (!object->GetComponent<engine::ui::Widget>()) {
        auto* tile = object->AddComponent<engine::ui::Tile>();
        tile->SetDimensions(56, 56);
        tile->mark = asset;
        tile->depth = order;
    }
    // This reaches only a mesh renderer; a placeholder tile gets its order from the depth set
    // above.
    TutorialIndirectMake::SetRenderSortingOrder(object, std::string(engine::ui::Panel::kUiLayer), order);
    return spine;
}

// Can be null. Callers test the result and leave the effects out when there is no manager.
EffectManager* Effects() {
    return EffectManager::GetInstance();
}

std::string EffectName(EffectType type) {
    return std::string(EffectTypeName(type));
}

// The height of a clip object as a fraction of the screen height from its bottom.
float ClipFraction(const GameObject* clip) {
    const float height = Util::GetLocalScreenSize().y;
    if (!clip || height <= 0.0f) return 0.0f;
    // Local y counts from the middle of the screen: with a height of 1280 and y at 320 the result
    // is (640 + 320) / 1280 = 0.75. The offset of the clip's parent is not included.
    return (height / 2.0f + clip->localPosition().y) / height;
}

}  // namespace

// The row comes before the column: prefix "p", row 2, column 0 gives "p_2_0". Build creates the
// holders under these names and the Make methods find them by the same names, so a change here
// must reach both.
std::string TutorialIndirectMake::HolderName(const char* prefix, int row, int column) {
    return std::string(prefix) + "_" + std::to_string(row) + "_" + std::to_string(column);
}

// Creates only the tree, with empty holders for pieces, hand, effects and event parts. Nothing is
// loaded into them until AllMake runs. An empty timeline text means no animator, and the board
// then receives no events and no curve values.
TutorialIndirectMake* TutorialIndirectMake::Build(GameObject* parent, const TutorialSetting& setting,
                                                  const std::string& timeline) {
    GameObject* root = GameObject::Create("TutorialIndirectMake", parent);
    root->AddComponent<engine::ui::Panel>();
    if (!timeline.empty()) {
        auto controller = std::make_shared<engine::anim::AnimatorController>(timeline);
        controller->AddState(0, "play", true);
        root->AddComponent<engine::anim::Animator>()->SetController(std::move(controller));
    }
    GameObject* candys = GameObject::Create(_candyRootName, root);
    GameObject* effects = GameObject::Create(_effectRemoveCandyRootName, root);
    for (int column = 0; column < setting._candyColumn; ++column)
        for (int row = 0; row < setting._candyRow; ++row) {
            // Each cell gets two holders, one for the piece and one for its effect, both placed as
            // for an ordinary colour piece. Only x and y are used. MakeEffectRemoveCandys later
            // moves the effect holder for kinds that need another spot.
            const Vector3 place = Util::CalcLocalPosition(row, column, CandyType::CandyType_Color);
            GameObject* holder = GameObject::Create(HolderName(_candyName, row, column), candys);
            holder->SetLocalPosition({place.x, place.y, 0.0f});
            holder->AddComponent<TutorialObject>();
            GameObject::Create(HolderName(_effectName, row, column), effects)
                ->SetLocalPosition({place.x, place.y, 0.0f});
        }
    GameObject::Create(_posHandName, root);
    GameObject* event = GameObject::Create("Event", root);
    event->AddComponent<TutorialObject>();
    for (const char* name : {"Left", "Right", "Vine", "Flower"})
        GameObject::Create(name, event);
    // Left and Right stand 40 units outside the board. With 3 rows and 3 columns they are at (-40,
    // 105) and (238, 105).
    const float width = static_cast<float>(setting._candyRow * 66);
    const float middle = static_cast<float>(setting._candyColumn * 35);
    if (GameObject* left = event->Find("Left")) left->SetLocalPosition({-40.0f, middle, 0.0f});
    if (GameObject* right = event->Find("Right")) right->SetLocalPosition({width + 40.0f, middle, 0.0f});
    auto* check = GameObject::Create("Check", event)->AddComponent<engine::ui::Sprite>();
    check->spriteName = "tutorial_check";
    check->SetDimensions(40, 40);
    // Hidden until a SetVisibleTweice event with the argument "1" shows it.
    check->gameObject()->SetActive(false);
    // The clip objects sit inside the wormhole holders; MakeEventType finds them there by name and
    // reads the clip heights from them.
    if (setting.eventType == EventType::WormHole)
        for (const char* name : {_strWormholeBottomName, _strWormholeTopName})
            GameObject::Create(_strWormholeClipName, GameObject::Create(name, event));
    if (setting.eventType == EventType::Balance) TutorialBalance::Build(root);
    // Comes after the animator, the effect holders and the Event node because Awake looks them up
    // on this object.
    auto* board = root->AddComponent<TutorialIndirectMake>();
    board->SetSetting(setting);
    return board;
}

// Loads a board from a JSON file and fills it in one go. If no setting can be read, or "timeline"
// is present but is not a string, it logs a warning and returns null before any object is created.
TutorialIndirectMake* TutorialIndirectMake::BuildPackaged(GameObject* parent,
                                                          const std::filesystem::path& file,
                                                          int sortingOrder) {
    const std::optional<std::string> text = engine::io::ReadFile(file);
    // Exceptions are off, so bad JSON yields a discarded value and an unreadable file yields a
    // null one. Neither is an object, which is why the timeline lookup below tests is_object first
    // and otherwise uses end().
    const nlohmann::json document = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    std::optional<TutorialSetting> setting = TutorialSetting::FromJson(document);
    const auto timeline = document.is_object() ? document.find("timeline") : document.end();
    if (!setting || (timeline != document.end() && !timeline->is_string())) {
        engine::Log::Warning("demo board: cannot read ", file.string());
        return nullptr;
    }
    setting->_file = file.filename().string();
    // A file without a "timeline" entry is accepted: the empty name makes Build leave out the
    // animator.
    TutorialIndirectMake* board =
        Build(parent, *setting, timeline == document.end() ? std::string() : timeline->get<std::string>());
    board->AllMake(sortingOrder);
    return board;
}

void TutorialIndirectMake::Awake() {
    GameObject* root = gameObject();
    _animator = root->GetComponent<engine::anim::Animator>();
    // The callback holds a Ref and tests it on each event instead of capturing a bare this, since
    // the animator's event list may call it when the board is no longer there.
    if (engine::anim::Animator* animator = _animator.get())
        animator->animationEventData.Add([handle = engine::Ref<TutorialIndirectMake>(this)](
                                             const engine::anim::AnimationEventData& event) {
            if (TutorialIndirectMake* board = handle.get()) board->OnTimelineEvent(event);
        });
    _posHand = root->Find(_posHandName);
    // Adopts a hand that already sits under the holder. MakeHandSpine then sees _spineHand set and
    // does not load a second one.
    if (GameObject* hand = _posHand.get(); hand && hand->childCount() > 0)
        _spineHand = hand->GetChild(0)->GetComponent<engine::anim::SkeletonAnimation>();
    _posEffects = root->Find(_effectRemoveCandyRootName);
    // The effect holders are switched off, not removed, so they can still be found by name and
    // filled.
    if (GameObject* effects = _posEffects.get())
        for (size_t i = 0; i < effects->childCount(); ++i)
            effects->GetChild(i)->SetActive(false);
    _posEventLeftDestroyer = root->Find("Event/Left");
    _posEventRightDestroyer = root->Find("Event/Right");
}

// The result of Dispatch is dropped, so a timeline event with an unknown name is ignored.
void TutorialIndirectMake::OnTimelineEvent(const engine::anim::AnimationEventData& event) {
    Dispatch(event.name, event.stringValue);
}

// Hands the board's own fields to the animator to be filled from the curves of the same names. The
// scale's values go straight into the TutorialBalance component, which applies them in its own
// Update.
void TutorialIndirectMake::ApplyTimelineValues() {
    engine::anim::Animator* animator = _animator.get();
    if (!animator) return;
    animator->SampleCurve("_allCandyAlpha", _allCandyAlpha);
    animator->SampleCurve("_numAlpha", _numAlpha);
    animator->SampleCurve("_vineAlpha", _vineAlpha);
    if (GameObject* child = gameObject()->Find(TutorialBalance::kObjectName))
        if (auto* balance = child->GetComponent<TutorialBalance>()) {
            animator->SampleCurve("_leftSize", balance->_leftSize);
            animator->SampleCurve("_rightSize", balance->_rightSize);
            animator->SampleCurve("_alpha", balance->_alpha);
        }
}

void TutorialIndirectMake::Update() {
    // Sampling comes first so that the alphas used below belong to this frame. A negative alpha
    // means the timeline does not drive that group and its look is left alone, while 0 is a real
    // value and makes it invisible.
    ApplyTimelineValues();
    if (_allCandyAlpha >= 0.0f)
        for (const auto& block : _tutorialBlock)
            if (TutorialObject* object = block.get()) object->SetAlpha(_allCandyAlpha);
    if (_numAlpha >= 0.0f)
        if (IngameCandyNumberImage* number = _objNumberImage.get()) number->SetAlpha(_numAlpha);
    if (_vineAlpha >= 0.0f)
        for (const auto& vine : _lstVine)
            if (TutorialObject* object = vine.get()) object->SetAlpha(_vineAlpha);
}

// ---- Arguments ----

std::optional<int> TutorialIndirectMake::ParseCell(std::string_view text) const {
    // Reads "row,column", so "1,2" is row 1, column 2. Anything but exactly two whole numbers
    // gives no cell, and neither does a pair for which Index returns a negative value.
    const auto parts = Split(text, ',');
    if (parts.size() != 2) return std::nullopt;
    const auto row = Decimal(parts[0]);
    const auto column = Decimal(parts[1]);
    if (!row || !column) return std::nullopt;
    const int index = _setting.Index(*row, *column);
    return index < 0 ? std::nullopt : std::optional<int>(index);
}

// Reads cells separated by slashes, as in "0,0/1,2", and stops at the first one that is malformed,
// outside the grid or without a piece. The cells before it are kept: on a 3 by 3 board
// "0,0/9,9/1,1" yields only the first. Callers use Block(index) on the result without a test,
// which relies on MakeCandyGameObject filling both lists for the same cell.
std::vector<int> TutorialIndirectMake::ParseCellList(const std::string& arg) const {
    std::vector<int> cells;
    for (std::string_view item : Split(arg, '/')) {
        const auto index = ParseCell(item);
        if (!index || !Piece(*index)) break;
        cells.push_back(*index);
    }
    return cells;
}

// Takes any index, negative ones included; an index out of range and a cell without a piece both
// give null.
TutorialObject* TutorialIndirectMake::Block(int index) const {
    return index >= 0 && index < static_cast<int>(_tutorialBlock.size())
               ? _tutorialBlock[static_cast<size_t>(index)].get()
               : nullptr;
}

engine::anim::SkeletonAnimation* TutorialIndirectMake::Piece(int index) const {
    return index >= 0 && index < static_cast<int>(_spineBlock.size())
               ? _spineBlock[static_cast<size_t>(index)].get()
               : nullptr;
}

// Goes through the block, so a cell without a piece gives null here even though Build made a
// holder object for it.
GameObject* TutorialIndirectMake::CellHolder(int index) const {
    const TutorialObject* block = Block(index);
    return block ? block->gameObject() : nullptr;
}

Vector3 TutorialIndirectMake::CellLocal(int row, int column) const {
    return Util::CalcLocalPosition(row, column, CandyType::CandyType_Color);
}

// ---- Event operations ----

bool TutorialIndirectMake::Dispatch(std::string_view op, const std::string& arg) {
    using Operation = void (TutorialIndirectMake::*)(const std::string&);
    // Built once, on the first call. The transparent std::less<> lets find take the string_view
    // without making a string. The keys are matched letter for letter against the event names in
    // the timeline, so correcting an odd spelling here would silently cut those events off.
    static const std::map<std::string, Operation, std::less<>> operations = {
        {"AddCandyAnimation", &TutorialIndirectMake::AddCandyAnimation},
        {"BirdFly", &TutorialIndirectMake::BirdFly},
        {"FinishMove", &TutorialIndirectMake::FinishMove},
        {"NestMove", &TutorialIndirectMake::NestMove},
        {"PalySnowMan", &TutorialIndirectMake::PalySnowMan},
        {"PlayCandyAnimation", &TutorialIndirectMake::PlayCandyAnimation},
        {"PlayEffect", &TutorialIndirectMake::PlayEffect},
        {"PlayHandClick", &TutorialIndirectMake::PlayHandClick},
        {"PlayHandClickOne", &TutorialIndirectMake::PlayHandClickOne},
        {"PlayHandFadeOut", &TutorialIndirectMake::PlayHandFadeOut},
        {"PlayHandStartIdle", &TutorialIndirectMake::PlayHandStartIdle},
        {"PlayHideNum", &TutorialIndirectMake::PlayHideNum},
        {"PlayNumberZero", &TutorialIndirectMake::PlayNumberZero},
        {"SetBalanceLeftLable", &TutorialIndirectMake::SetBalanceLeftLable},
        {"SetBalanceRightLable", &TutorialIndirectMake::SetBalanceRightLable},
        {"SetDepthNormal", &TutorialIndirectMake::SetDepthNormal},
        {"SetDepthTop", &TutorialIndirectMake::SetDepthTop},
        {"SetIceBreak_1", &TutorialIndirectMake::SetIceBreak_1},
        {"SetIceBreak_2", &TutorialIndirectMake::SetIceBreak_2},
        {"SetIceIdle_0", &TutorialIndirectMake::SetIceIdle_0},
        {"SetIceIdle_1", &TutorialIndirectMake::SetIceIdle_1},
        {"SetIceIdle_2", &TutorialIndirectMake::SetIceIdle_2},
        {"SetNumber", &TutorialIndirectMake::SetNumber},
        {"SetVisibleTweice", &TutorialIndirectMake::SetVisibleTweice},
    };
    const auto it = operations.find(op);
    if (it == operations.end()) return false;
    engine::Trace::Event("demo.event", {{"op", std::string(op)}, {"arg", arg}});
    (this->*(it->second))(arg);
    // True means that the name was known, not that the operation did anything: each one checks its
    // own argument and may return without effect.
    return true;
}

// The argument is "row,column,animation,loop": "0,1,idle,1" loops idle on the piece at row 0,
// column 1. Any other whole number in the last field plays it once, and a field that is not a
// number cancels the call. The queue flag chooses between adding the animation behind the current
// one and replacing it.
void TutorialIndirectMake::PlayPieceAnimation(const std::string& arg, bool queue) {
    const auto parts = Split(arg, ',');
    if (parts.size() != 4) return;
    // The first two fields are joined again because ParseCell expects the pair as one text.
    const auto index = ParseCell(std::string(parts[0]) + "," + std::string(parts[1]));
    const auto loop = Decimal(parts[3]);
    TutorialObject* block = index ? Block(*index) : nullptr;
    if (!block || !Piece(*index) || !loop) return;
    if (queue)
        block->AddCandyAnimation(0, std::string(parts[2]), *loop == 1);
    else
        block->PlayCandyAnimation(0, std::string(parts[2]), *loop == 1);
}

void TutorialIndirectMake::PlayCandyAnimation(const std::string& arg) {
    PlayPieceAnimation(arg, false);
}

void TutorialIndirectMake::AddCandyAnimation(const std::string& arg) {
    PlayPieceAnimation(arg, true);
}

// The argument is a slash-separated list of "row,column,effect". Items are played as they are
// read, so a bad item ends the call but the effects before it have already started. An effect name
// cannot contain a comma or a slash.
void TutorialIndirectMake::PlayEffect(const std::string& arg) {
    EffectManager* effects = Effects();
    if (!effects) return;
    for (std::string_view item : Split(arg, '/')) {
        const auto parts = Split(item, ',');
        if (parts.size() != 3) return;
        const auto index = ParseCell(std::string(parts[0]) + "," + std::string(parts[1]));
        GameObject* holder = index ? CellHolder(*index) : nullptr;
        if (!holder || !Piece(*index)) return;
        effects->PlayEffect(std::string(parts[2]), holder, gameObject()->position(), "",
                            _sortingOrder + HowPlayDepth::RemoveEffect, true);
    }
}

void TutorialIndirectMake::SetDepthTop(const std::string& arg) {
    const auto index = ParseCell(arg);
    // The && binds tighter than the ?:, so a bad cell or one without a piece gives null and the
    // call is skipped. SetDepthNormal uses the same test to put the piece back at its ordinary
    // depth.
    if (TutorialObject* block = index && Piece(*index) ? Block(*index) : nullptr)
        block->SetDepthTop(_sortingOrder);
}

void TutorialIndirectMake::SetDepthNormal(const std::string& arg) {
    const auto index = ParseCell(arg);
    if (TutorialObject* block = index && Piece(*index) ? Block(*index) : nullptr)
        block->SetDepthCandy(_sortingOrder);
}

// Starts an animation on track 0, replacing what the hand was doing. When a second name is given
// it is queued behind the first and does not loop, so the first must not loop either if the second
// is to be reached. Without a loaded hand nothing happens.
void TutorialIndirectMake::PlayHand(const char* first, bool loop, const char* then) {
    engine::anim::SkeletonAnimation* hand = _spineHand.get();
    if (!hand || !hand->valid()) return;
    hand->state().SetAnimation(0, first, loop);
    if (then) hand->state().AddAnimation(0, then, false, 0.0f);
}

void TutorialIndirectMake::PlayHandStartIdle(const std::string&) {
    PlayHand("start_idle", true, nullptr);
}

void TutorialIndirectMake::PlayHandClickOne(const std::string&) {
    PlayHand("idle", false, nullptr);
}

// Plays the same click as PlayHandClickOne but follows it with "end".
void TutorialIndirectMake::PlayHandClick(const std::string&) {
    PlayHand("idle", false, "end");
}

void TutorialIndirectMake::PlayHandFadeOut(const std::string&) {
    PlayHand("end2", false, nullptr);
}

// The text is shown as given and need not be a number. On a board without a scale the event has no
// effect.
void TutorialIndirectMake::SetBalanceLeftLable(const std::string& arg) {
    if (GameObject* child = gameObject()->Find(TutorialBalance::kObjectName))
        if (auto* balance = child->GetComponent<TutorialBalance>()) balance->SetLeftCount(arg);
}

void TutorialIndirectMake::SetBalanceRightLable(const std::string& arg) {
    if (GameObject* child = gameObject()->Find(TutorialBalance::kObjectName))
        if (auto* balance = child->GetComponent<TutorialBalance>()) balance->SetRightCount(arg);
}

void TutorialIndirectMake::PlayHideNum(const std::string&) {
    if (IngameCandyNumberImage* number = _objNumberImage.get()) number->gameObject()->SetActive(false);
}

// Goes through SetNumber, so it also brings back a number that PlayHideNum has hidden.
void TutorialIndirectMake::PlayNumberZero(const std::string&) {
    SetNumber("0");
}

void TutorialIndirectMake::SetNumber(const std::string& arg) {
    const auto value = Decimal(arg);
    IngameCandyNumberImage* number = _objNumberImage.get();
    // An argument that is not a whole number changes neither the value shown nor its visibility.
    if (!value || !number) return;
    number->DisplayLife(*value);
    number->gameObject()->SetActive(true);
}

// The three idle operations take a cell list such as "0,0/1,2" and differ only in the ice state
// they start. Cells listed after an invalid one are not touched.
void TutorialIndirectMake::SetIceIdle_0(const std::string& arg) {
    for (int index : ParseCellList(arg))
        Block(index)->PlayIce_0();
}

void TutorialIndirectMake::SetIceIdle_1(const std::string& arg) {
    for (int index : ParseCellList(arg))
        Block(index)->PlayIce_1();
}

void TutorialIndirectMake::SetIceIdle_2(const std::string& arg) {
    for (int index : ParseCellList(arg))
        Block(index)->PlayIce_2();
}

void TutorialIndirectMake::SetIceBreak_1(const std::string& arg) {
    EffectManager* effects = Effects();
    for (int index : ParseCellList(arg)) {
        // The block's own break animation comes before the manager test, so the ice still breaks
        // when no effect can be played.
        Block(index)->PlayIceBreak_1();
        if (!effects) continue;
        GameObject* holder = CellHolder(index);
        Vector3 at = holder->position();
        // Moves the effect 0.1 along z so that it does not lie in the same plane as the piece's
        // holder.
        at.z -= 0.1f;
        effects->PlayEffect(EffectName(EffectType::broken_ice), holder, at, "",
                            _sortingOrder + HowPlayDepth::Ice, true);
    }
}

// Plays only the block's animation; unlike SetIceBreak_1 it adds no separate effect.
void TutorialIndirectMake::SetIceBreak_2(const std::string& arg) {
    for (int index : ParseCellList(arg))
        Block(index)->PlayIceBreak_2();
}

// The argument is "row,column,row,column", shooter first and target second. Both cells must hold a
// piece, because CellHolder finds a holder only through its block.
void TutorialIndirectMake::PalySnowMan(const std::string& arg) {
    const auto parts = Split(arg, ',');
    if (parts.size() != 4) return;
    const auto from = ParseCell(std::string(parts[0]) + "," + std::string(parts[1]));
    const auto to = ParseCell(std::string(parts[2]) + "," + std::string(parts[3]));
    GameObject* shooter = from ? CellHolder(*from) : nullptr;
    GameObject* target = to ? CellHolder(*to) : nullptr;
    EffectManager* effects = Effects();
    if (!shooter || !target || !effects) return;
    const int order = _sortingOrder + HowPlayDepth::RemoveEffect;
    // Removes a shot that is still in flight. _effectShot can hold only one, and overwriting it
    // would leave the earlier effect with nothing to clean it up.
    FinishMove();
    _effectShot = effects->PlayEffectLocalPos(EffectName(EffectType::Ice_fan_2), shooter, Vector3::Zero(), "",
                                              order, true);
    // Local positions can be compared because both holders are children of the same candy root.
    const Vector3 a = shooter->localPosition();
    const Vector3 b = target->localPosition();
    const float distance =
        std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
    // Flight time grows with the square root of the distance: a distance of four kShotUnit takes
    // twice kShotTime, not four times. A long shot therefore looks faster than a short one.
    _lastShotTime = kShotTime * std::sqrt(distance / kShotUnit);
    if (EffectControl* shot = _effectShot.get())
        engine::ui::Tweens::MoveTo(shot->gameObject(), target->position(), _lastShotTime)
            .SetEase(engine::ui::Ease::OutCirc)
            .OnComplete([handle = engine::Ref<TutorialIndirectMake>(this)] {
                if (TutorialIndirectMake* board = handle.get()) board->FinishMove();
            });
    // The target's effect is given the same time as the flight, which ties it to the arrival of
    // the shot. It is played even if the shot effect itself could not be created.
    effects->PlayEffectLocalPos(EffectName(EffectType::Ice_fan_3), target, Vector3::Zero(), "", order, true,
                                _lastShotTime);
}

// Runs as a timeline event, at the end of the shot's tween and at the start of the next shot. It
// can therefore be called with nothing in flight, and clearing the reference keeps a second call
// from destroying the effect again.
void TutorialIndirectMake::FinishMove(const std::string&) {
    if (EffectControl* shot = _effectShot.get()) engine::Destroy(shot->gameObject());
    _effectShot = nullptr;
}

void TutorialIndirectMake::SetVisibleTweice(const std::string& arg) {
    // Only the exact text "1" shows the mark; anything else, an empty argument included, hides it.
    if (GameObject* check = gameObject()->Find("Event/Check")) check->SetActive(arg == "1");
}

void TutorialIndirectMake::BirdFly(const std::string& arg) {
    // One row for each flight: the argument that selects it, the animation, the cell it starts
    // from, the direction of the offset from that cell and whether the drawing is mirrored. "0"
    // starts at row 1, column 1, shifted by plus _bridPosX and plus _bridPosY. Arguments are
    // compared as text, so "00" selects no flight.
    const struct {
        const char* arg;
        const char* animation;
        int row, column;
        float dx, dy;
        bool mirrored;
    } flights[] = {{"0", "bird_side_1", 1, 1, 1.0f, 1.0f, true},
                   {"1", "bird_side_2", 2, 1, -1.0f, 1.0f, false},
                   {"2", "bird_front_1", 1, 2, 1.0f, -1.0f, true},
                   {"3", "bird_front_2", 2, 2, -1.0f, -1.0f, false}};
    for (const auto& flight : flights) {
        if (arg != flight.arg) continue;
        // Each event loads a new bird, so two flights may overlap without disturbing each other.
        engine::anim::SkeletonAnimation* bird =
            LoadSpine(kBird, gameObject(), _sortingOrder + HowPlayDepth::Bird);
        if (!bird) return;
        bird->state().SetAnimation(0, flight.animation, false);
        const Vector3 cell = CellLocal(flight.row, flight.column);
        GameObject* object = bird->gameObject();
        object->SetLocalPosition({cell.x + flight.dx * _bridPosX, cell.y + flight.dy * _bridPosY, cell.z});
        if (flight.mirrored) object->SetLocalScale({-1.0f, 1.0f, 1.0f});
        // The bird removes itself after kBirdLife. The callback keeps a Ref and tests it, because
        // the bird hangs under the board and may have been destroyed with it by then.
        Invoke(kBirdLife, [bird = engine::Ref<GameObject>(object)] {
            if (GameObject* done = bird.get()) engine::Destroy(done);
        });
        return;
    }
}

void TutorialIndirectMake::NestMove(const std::string&) {
    engine::anim::SkeletonAnimation* nest = _spineNest.get();
    if (!nest || !nest->valid()) return;
    nest->state().SetAnimation(0, "nest_damage", false);
    nest->state().AddAnimation(0, "nest_idle", true, 0.0f);
}

// ---- Authoring ----

void TutorialIndirectMake::AllMake(int sortingOrder) {
    // Must be set first, since the steps below add their HowPlayDepth offsets to it. The pieces
    // come before the other content for two reasons: MakeEffectRemoveCandys returns at once while
    // _spineBlock is empty, and MakeEventType writes the clip heights into the blocks.
    _sortingOrder = sortingOrder;
    MakeCandyGameObject();
    MakeHandSpine();
    MakeEffectRemoveCandys();
    MakeEventType();
}

// Loads a skeleton for each cell that has an asset, dresses it by kind and colour, and registers
// it in both lists. It only adds objects: to rebuild a filled board, run DeleteSpineCandy first or
// the holders end up with two skeletons.
void TutorialIndirectMake::MakeCandyGameObject() {
    GameObject* candys = gameObject()->Find(_candyRootName);
    if (!candys) return;
    const size_t count = static_cast<size_t>(_setting._candyRow) * static_cast<size_t>(_setting._candyColumn);
    // Both lists get one slot for each grid cell, so an Index result can be used directly. Cells
    // skipped in the loop below keep their null.
    _spineBlock.assign(count, nullptr);
    _tutorialBlock.assign(count, nullptr);
    for (int column = 0; column < _setting._candyColumn; ++column)
        for (int row = 0; row < _setting._candyRow; ++row) {
            const int index = _setting.Index(row, column);
            // The candy list may be shorter than the grid; cells beyond its end stay empty.
            if (index < 0 || index >= static_cast<int>(_setting._arrCandy.size())) continue;
            const TutorialEditor::EditCandy& cell = _setting._arrCandy[static_cast<size_t>(index)];
            // The cast relies on both enums using the same numbers for the same kinds, so a new
            // kind needs the same value in each.
            const auto kind = static_cast<CandyType>(cell.candyType);
            const auto found = CandyConstData::cDicCandySpineResourceName.find(kind);
            std::string asset =
                found == CandyConstData::cDicCandySpineResourceName.end() ? "" : found->second;
            // The egg is a fallback for when the shared table has no name for this kind. Other
            // kinds without a name are skipped and get no piece.
            if (asset.empty() && cell.candyType == EditCandyType::BigMonster) asset = "nest_egg";
            if (asset.empty()) continue;
            GameObject* holder = candys->Find(HolderName(_candyName, row, column));
            if (!holder) continue;
            engine::anim::SkeletonAnimation* spine =
                LoadSpine(asset, holder, _sortingOrder + HowPlayDepth::Candy);
            if (!spine) continue;
            _spineBlock[static_cast<size_t>(index)] = spine;
            const int color = static_cast<int>(cell.color);
            switch (cell.candyType) {
                case EditCandyType::Color:
                    // Colours 1 to 6 use entries 0 to 5 of the table, so colour 3 takes entry 2.
                    // Any other colour keeps the skeleton's default skin, but the piece is still
                    // shifted down by 23.
                    if (color >= 1 && color <= 6) {
                        spine->initialSkinName = _arrColorName[static_cast<size_t>(color - 1)];
                        // The skeleton is already loaded at this point, so storing the initial
                        // name is not enough and the skin is also set on it directly.
                        spine->skeleton().SetSkin(spine->initialSkinName);
                    }
                    spine->gameObject()->SetLocalPosition({0.0f, -23.0f, 0.0f});
                    break;
                case EditCandyType::ColorMonster_Jack: {
                    // Pads the colour to two digits: 3 gives "ani_03" and 12 gives "ani_12".
                    const std::string skin =
                        std::string("ani_") + (color < 10 ? "0" : "") + std::to_string(color);
                    spine->initialSkinName = skin;
                    spine->skeleton().SetSkin(skin);
                    break;
                }
                case EditCandyType::ColorMonster_Eater: {
                    // Colour 4 gives "Ani_1024"; a colour outside 1 to 6 uses the common skin
                    // instead.
                    const std::string skin = color >= 1 && color <= 6 ? "Ani_102" + std::to_string(color)
                                                                      : std::string("Ani_2001");
                    spine->initialSkinName = skin;
                    spine->skeleton().SetSkin(skin);
                    break;
                }
                case EditCandyType::RescueCandy:
                    spine->initialSkinName = "01";
                    spine->skeleton().SetSkin("01");
                    break;
                case EditCandyType::RescueKey:
                    spine->initialSkinName = "tack_01";
                    spine->skeleton().SetSkin("tack_01");
                    spine->animationName = "idle";
                    break;
                case EditCandyType::Cat:
                    spine->animationName = "idle";
                    spine->loop = true;
                    spine->state().SetAnimation(0, "idle", true);
                    break;
                default:
                    break;
            }
            auto* block = holder->GetComponent<TutorialObject>();
            if (!block) block = holder->AddComponent<TutorialObject>();
            _tutorialBlock[static_cast<size_t>(index)] = block;
            // The block receives its skeleton once skin and first animation are chosen, and before
            // the ice and alpha calls further down.
            block->Init(spine, _sortingOrder);
            switch (cell.candyType) {
                case EditCandyType::RescueCandy: {
                    Vector3 place = holder->localPosition();
                    // Moves the holder and not just the skeleton, so whatever else hangs under
                    // this cell moves along z with the piece.
                    place.z -= 0.5f;
                    holder->SetLocalPosition(place);
                    break;
                }
                case EditCandyType::BigMonster: {
                    spine->state().SetAnimation(0, "egg_idle", true);
                    // One drawing serves the different sides by mirroring: row 1, column 1 gets
                    // the scale (1, -1) and row 2, column 2 gets (-1, 1).
                    spine->gameObject()->SetLocalScale(
                        {row == 1 ? 1.0f : -1.0f, column == 1 ? -1.0f : 1.0f, 1.0f});
                    spine->gameObject()->SetLocalPosition(
                        {row == 1 ? _bridPosX : -_bridPosY, column == 1 ? _bridPosX : -_bridPosY, 1.0f});
                    break;
                }
                case EditCandyType::TimerBomb:
                case EditCandyType::ColorMonster_Eater:
                case EditCandyType::Monster_Eater: {
                    // The number hangs under the skeleton and so moves and disappears with it.
                    // Eaters start at 5 and a timer bomb at 1. _objNumberImage keeps a single
                    // reference: with several such pieces on a board, the number events and
                    // _numAlpha act on the one made last, going column by column.
                    IngameCandyNumberImage* number = IngameCandyNumberImage::Create(spine->gameObject());
                    if (!number) break;
                    const bool eater = cell.candyType != EditCandyType::TimerBomb;
                    if (eater) number->SetEaterCandy();
                    number->DisplayLife(eater ? 5 : 1);
                    number->SetSortLayer(_sortingOrder + HowPlayDepth::Num);
                    _objNumberImage = number;
                    break;
                }
                default:
                    break;
            }
            // Ice is a second skeleton on the same holder. Ice_1 and Ice_2 start in their idle
            // state, while the remaining value, Ice_Waiting, loads the skeleton but leaves it
            // switched off. If the ice cannot be loaded the piece simply stands without it.
            if (cell.iceCount != TutorialEditor::EditIce::Ice_0) {
                if (engine::anim::SkeletonAnimation* ice =
                        LoadSpine("Gimmick_ice", holder, _sortingOrder + HowPlayDepth::Ice)) {
                    ice->gameObject()->SetLocalPosition({0.0f, 3.0f, -30.0f});
                    block->SetIceSpine(ice);
                    if (cell.iceCount == TutorialEditor::EditIce::Ice_1)
                        block->PlayIce_1();
                    else if (cell.iceCount == TutorialEditor::EditIce::Ice_2)
                        block->PlayIce_2();
                    else
                        ice->gameObject()->SetActive(false);
                }
            }
            // Pieces start invisible. Update makes them appear once the timeline gives
            // _allCandyAlpha a value of 0 or more.
            block->SetAlpha(0.0f);
        }
}

void TutorialIndirectMake::MakeHandSpine() {
    GameObject* holder = MakeGameObject(_posHandName, gameObject());
    _posHand = holder;
    // An existing hand is kept as it is, so calling this again with another base order does not
    // change the hand's depth.
    if (!_spineHand) _spineHand = LoadSpine("Icon_finger", holder, _sortingOrder + HowPlayDepth::Hand);
}

// Puts the effects that belong to each cell's kind under the cell's effect holder. The kind is
// read from the setting, so a cell whose skeleton failed to load still gets its effects.
void TutorialIndirectMake::MakeEffectRemoveCandys() {
    GameObject* root = gameObject()->Find(_effectRemoveCandyRootName);
    EffectManager* effects = Effects();
    // An empty _spineBlock means that the pieces have not been made, or have been deleted, and
    // then there is nothing to add effects to.
    if (_spineBlock.empty() || !root || !effects) return;
    _posEffects = root;
    for (int column = 0; column < _setting._candyColumn; ++column)
        for (int row = 0; row < _setting._candyRow; ++row) {
            const int index = _setting.Index(row, column);
            if (index < 0 || index >= static_cast<int>(_setting._arrCandy.size())) continue;
            const TutorialEditor::EditCandy& cell = _setting._arrCandy[static_cast<size_t>(index)];
            const std::string name = HolderName(_effectName, row, column);
            // Finds or makes the holder and moves it to where the given kind is drawn. The
            // keptEffect helper below does not do this, so its effects stay at the position that
            // Build chose.
            const auto holderAt = [&](CandyType place) {
                GameObject* holder = MakeGameObject(name, root);
                holder->SetLocalPosition(Util::CalcLocalPosition(row, column, place));
                return holder;
            };
            const int kept = _sortingOrder + HowPlayDepth::RemoveEffect;
            const auto keptEffect = [&](const std::string& effect) {
                if (effect.empty()) return;
                effects->PlayEffectLocalPos(effect, MakeGameObject(name, root), Vector3::Zero(), "", kept,
                                            false);
            };
            switch (cell.candyType) {
                case EditCandyType::Twice: {
                    GameObject* holder = holderAt(CandyType::CandyType_Rock);
                    const int order = _sortingOrder + HowPlayDepth::WormholeEffectSub;
                    // The two effects share one sorting order and are set apart by z, one on each
                    // side of the holder's plane.
                    effects->PlayEffectLocalPos(EffectName(EffectType::broken_X2), holder, {0.0f, 0.0f, 1.0f},
                                                "", order, true);
                    effects->PlayEffectLocalPos(EffectName(EffectType::broken_X2_01), holder,
                                                {0.0f, 0.0f, -1.0f}, "", order, true);
                    break;
                }
                case EditCandyType::BigMonster: {
                    GameObject* holder = holderAt(CandyType::CandyType_BigMonster);
                    const int order = _sortingOrder + HowPlayDepth::WormholeEffectSub;
                    // MakeCandyGameObject shifts the egg away from its holder, so the effects
                    // follow the piece itself. The holder's position is used only when there is no
                    // piece.
                    Vector3 at = Piece(index) ? Piece(index)->gameObject()->position() : holder->position();
                    at.z += 0.01f;
                    effects->PlayEffect(EffectName(EffectType::nest_egg_effect_01), holder, at, "", order,
                                        true);
                    // Taking 0.02 off after adding 0.01 leaves a net offset of -0.01, so the two
                    // effects lie on opposite sides of the egg.
                    at.z -= 0.02f;
                    effects->PlayEffect(EffectName(EffectType::nest_egg_effect_02), holder, at, "", order,
                                        true);
                    break;
                }
                case EditCandyType::Bomb:
                case EditCandyType::TimerBomb:
                    keptEffect(EffectName(EffectType::item_boom_01));
                    break;
                case EditCandyType::Rock:
                    keptEffect(EffectName(EffectType::broken_acorn));
                    break;
                case EditCandyType::Monster_SnowMan:
                    keptEffect(EffectName(EffectType::Ice_fan_1));
                    break;
                case EditCandyType::Color: {
                    const int color = static_cast<int>(cell.color);
                    // Uses the same shift as the skin table, colour 1 being entry 0. A cell
                    // without one of the six colours gets no effect.
                    if (color >= 1 && color <= 6) keptEffect(_arrEffectName[static_cast<size_t>(color - 1)]);
                    break;
                }
                default:
                    break;
            }
        }
}

// Prepares the one extra scene that the setting asks for. Nodes made by Build are reused through
// MakeGameObject and missing ones are added, while event types that are not listed need no
// preparation.
void TutorialIndirectMake::MakeEventType() {
    GameObject* root = gameObject();
    EffectManager* effects = Effects();
    const int candyOrder = _sortingOrder + HowPlayDepth::Candy;
    switch (_setting.eventType) {
        case EventType::Rescue: {
            GameObject* event = MakeGameObject("Event", root);
            // Leaving here when the bread exists also keeps a second steam effect from being
            // started on top of the first.
            if (_spineBread) return;
            const auto found = CandyConstData::cDicCandySpineResourceName.find(CandyType::CandyType_Color);
            if (found == CandyConstData::cDicCandySpineResourceName.end()) return;
            _spineBread = LoadSpine(found->second, event, candyOrder);
            engine::anim::SkeletonAnimation* bread = _spineBread.get();
            if (!bread) return;
            bread->state().SetAnimation(0, "idle", true);
            const float x = static_cast<float>(Util::CalcColumnPos(0));
            const float y = static_cast<float>(Util::CalcRowPos(0));
            // The bread stands at the position of column 0 and row 0, lowered by 14, while the
            // steam below uses the same point without that shift.
            bread->gameObject()->SetLocalPosition({x, y - 14.0f, -300.0f});
            auto* object = event->GetComponent<TutorialObject>();
            if (!object) object = event->AddComponent<TutorialObject>();
            // The order 101, like the 8 passed for the steam, is fixed and does not follow
            // _sortingOrder.
            object->Init(bread, 101);
            if (effects)
                if (EffectControl* steam = effects->PlayEffect(EffectName(EffectType::bread_steam), event,
                                                               root->position(), "", 8, true))
                    steam->gameObject()->SetLocalPosition({x, y, -1.0f});
            return;
        }
        case EventType::Balance:
            // An alpha of 0 alone draws nothing new: the scale's Update waits until both rope
            // sizes have also left their starting value of -1.
            if (GameObject* child = root->Find(TutorialBalance::kObjectName))
                if (auto* balance = child->GetComponent<TutorialBalance>()) balance->SetAlpha(0.0f);
            return;
        case EventType::WidthDestroyer: {
            GameObject* event = MakeGameObject("Event", root);
            const struct {
                const char* name;
                CandyType kind;
            } sides[] = {{"Left", CandyType::CandyType_LeftDestroyer},
                         {"Right", CandyType::CandyType_RightDestroyer}};
            for (const auto& side : sides) {
                GameObject* holder = MakeGameObject(side.name, event);
                // Clears what an earlier run left, so repeated calls do not stack up skeletons.
                // The removal has to be immediate: the loop waits for childCount to fall and would
                // not end if the children went later.
                while (holder->childCount() > 0)
                    engine::DestroyImmediate(holder->GetChild(0));
                const auto found = CandyConstData::cDicCandySpineResourceName.find(side.kind);
                if (found != CandyConstData::cDicCandySpineResourceName.end())
                    LoadSpine(found->second, holder, candyOrder);
                if (effects)
                    effects->PlayEffectLocalPos(EffectName(EffectType::ingame_item_fork_trail), holder,
                                                Vector3::Zero(), "",
                                                _sortingOrder + HowPlayDepth::RemoveEffect, true);
            }
            // Looked up again here because DeleteEventType sets both references to null.
            _posEventLeftDestroyer = event->Find("Left");
            _posEventRightDestroyer = event->Find("Right");
            return;
        }
        case EventType::TweCandy:
            if (GameObject* event = root->Find("Event")) {
                // A panel of its own lets the Event node be sorted as one group at the Num offset.
                // The background is put at a separate offset, but only if it has a panel too.
                auto* panel = event->GetComponent<engine::ui::Panel>();
                if (!panel) panel = event->AddComponent<engine::ui::Panel>();
                panel->sortingLayerName = std::string(engine::ui::Panel::kUiLayer);
                panel->sortingOrder = _sortingOrder + HowPlayDepth::Num;
                if (GameObject* back = event->Find("BackGround"))
                    if (auto* backPanel = back->GetComponent<engine::ui::Panel>())
                        backPanel->sortingOrder = _sortingOrder + HowPlayDepth::BackGround;
            }
            return;
        case EventType::WormHole: {
            GameObject* event = MakeGameObject("Event", root);
            _posWormholeBottom = MakeGameObject(_strWormholeBottomName, event);
            _posWormholeTop = MakeGameObject(_strWormholeTopName, event);
            _posWormholeBottomClip = MakeGameObject(_strWormholeClipName, _posWormholeBottom.get());
            _posWormholeTopClip = MakeGameObject(_strWormholeClipName, _posWormholeTop.get());
            // The heights cross over: the exit height is taken from the clip in the top holder and
            // the enter height from the one in the bottom holder.
            const float exit = ClipFraction(_posWormholeTopClip.get());
            const float enter = ClipFraction(_posWormholeBottomClip.get());
            // Only the pieces at indices 0 and 2 are given the clip heights. A null block means
            // that the cell has no piece, and it is passed over.
            for (int index : {0, 2})
                if (TutorialObject* block = Block(index)) {
                    block->_exitWormholeClipWorldY = exit;
                    block->_enterWormholeClipWorldY = enter;
                }
            // The top sprite's depth is set only when the bottom has a sprite as well; holders
            // without sprites are left as they are.
            if (auto* bottom = _posWormholeBottom->GetComponent<engine::ui::Sprite>()) {
                bottom->depth = _sortingOrder + HowPlayDepth::BackGround;
                if (auto* top = _posWormholeTop->GetComponent<engine::ui::Sprite>())
                    top->depth = _sortingOrder + HowPlayDepth::Wormhole;
            }
            return;
        }
        case EventType::DropCandy: {
            GameObject* event = MakeGameObject("Event", root);
            // Both heights come from the Event node itself, so a piece is cut at a single line.
            // With the node at local y 0 the fraction is 0.5, the middle of the screen.
            const float height = ClipFraction(event);
            for (int index : {0, 1})
                if (TutorialObject* block = Block(index)) {
                    block->_exitWormholeClipWorldY = height;
                    block->_enterWormholeClipWorldY = height;
                }
            return;
        }
        default:
            return;
    }
}

// Removes what AllMake loaded but keeps the named holders, so AllMake can fill the same tree
// again.
void TutorialIndirectMake::DeleteSpine() {
    DeleteSpineCandy();
    DeleteSpineHand();
    DeleteEffectRemoveCandy();
    DeleteEventType();
}

namespace {

void DestroyChildren(GameObject* parent) {
    if (!parent) return;
    // Takes the first child each time because the list shrinks under the loop; counting an index
    // upwards would skip every second child.
    while (parent->childCount() > 0)
        engine::DestroyImmediate(parent->GetChild(0));
}

}  // namespace

void TutorialIndirectMake::DeleteSpineCandy() {
    // Only the contents of each cell holder go. The holder and its TutorialObject stay, and for
    // that reason _tutorialBlock is not cleared with _spineBlock.
    if (GameObject* candys = gameObject()->Find(_candyRootName))
        for (size_t i = 0; i < candys->childCount(); ++i)
            DestroyChildren(candys->GetChild(i));
    // With this list empty Piece returns null for any index, so timeline events aimed at a cell
    // stop having an effect until the pieces are made again.
    _spineBlock.clear();
}

void TutorialIndirectMake::DeleteSpineHand() {
    if (engine::anim::SkeletonAnimation* hand = _spineHand.get())
        engine::DestroyImmediate(hand->gameObject());
    // Clearing the reference is what allows MakeHandSpine to load a new hand.
    _spineHand = nullptr;
}

void TutorialIndirectMake::DeleteEffectRemoveCandy() {
    if (GameObject* effects = gameObject()->Find(_effectRemoveCandyRootName))
        for (size_t i = 0; i < effects->childCount(); ++i)
            DestroyChildren(effects->GetChild(i));
}

void TutorialIndirectMake::DeleteEventType() {
    if (engine::anim::SkeletonAnimation* bread = _spineBread.get())
        engine::DestroyImmediate(bread->gameObject());
    // The Rescue case of MakeEventType returns early while this is set, so it must be cleared for
    // the bread to be made again.
    _spineBread = nullptr;
    // DestroyChildren accepts null, so boards without these two holders need no test here.
    DestroyChildren(_posEventLeftDestroyer.get());
    DestroyChildren(_posEventRightDestroyer.get());
    _posEventLeftDestroyer = nullptr;
    _posEventRightDestroyer = nullptr;
    if (engine::anim::SkeletonAnimation* nest = _spineNest.get())
        engine::DestroyImmediate(nest->gameObject());
    _spineNest = nullptr;
    // These two lists go one level deeper: their direct children are kept as holders and only what
    // is inside them is destroyed.
    for (const char* list : {"Event/Vine", "Event/Flower"})
        if (GameObject* holder = gameObject()->Find(list))
            for (size_t i = 0; i < holder->childCount(); ++i)
                DestroyChildren(holder->GetChild(i));
    _lstVine.clear();
}

// Returns the first direct child with this name and creates one only when there is none, which
// lets the Make methods run repeatedly without doubling their nodes. Deeper descendants are not
// searched, and a null parent gives null.
GameObject* TutorialIndirectMake::MakeGameObject(const std::string& name, GameObject* parent) {
    if (!parent) return nullptr;
    for (size_t i = 0; i < parent->childCount(); ++i)
        if (parent->GetChild(i)->name() == name) return parent->GetChild(i);
    return GameObject::Create(name, parent);
}

void TutorialIndirectMake::SetRenderSortingOrder(GameObject* object, const std::string& layerName,
                                                 int order) {
    if (!object) return;
    // An object without a mesh renderer is left unchanged, and its children are not visited.
    if (auto* renderer = object->GetComponent<engine::anim::MeshRenderer>()) {
        renderer->sortingLayerName = layerName;
        renderer->sortingOrder = order;
    }
}
