/*
 * Builds and drives a small number badge out of prepared sprites: the ones digits, tens digits and
 * two backgrounds exist from the start, and showing a value only switches their objects on and
 * off. Create makes the children and then binds them by path through FindObject, so DisplayLife
 * and the colour and depth setters work on stored references. DisplayLife remembers the last value
 * in _prevTime and does nothing when it repeats. The eater and hidden-background flags are read
 * there, so set them before the first number is displayed.
 */
#include "pieces/IngameCandyNumberImage.h"

#include <algorithm>
#include <string>

#include "core/Util.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Sprite.h"

namespace {

constexpr float kDigitZ = -0.02f;

engine::ui::Sprite* MakeSprite(engine::GameObject* parent, const std::string& name, const std::string& sprite,
                               int width, int height) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    auto* widget = object->AddComponent<engine::ui::Sprite>();
    widget->SetSpriteName(sprite);
    widget->SetDimensions(width, height);
    return widget;
}

void Show(const engine::Ref<engine::ui::Sprite>& sprite, bool shown) {
    if (engine::ui::Sprite* widget = sprite.get()) widget->gameObject()->SetActive(shown);
}

bool IsShown(const engine::Ref<engine::ui::Sprite>& sprite) {
    const engine::ui::Sprite* widget = sprite.get();
    return widget && widget->gameObject()->activeSelf();
}

}  // namespace

IngameCandyNumberImage* IngameCandyNumberImage::Create(engine::GameObject* parent) {
    engine::GameObject* object = engine::GameObject::Create("Number", parent);
    MakeSprite(object, "TimerBackGround", "timer_bg", 30, 24);
    MakeSprite(object, "TimerBackGroundRed", "timer_bg_red", 30, 24);
    // The group and digit names made here must match the paths FindObject looks up, such as
    // "Num10/7", or the sprite stays unbound.
    for (const char* group : {"Num1", "Num10"}) {
        engine::GameObject* digits = engine::GameObject::Create(group, object);
        for (int digit = 0; digit < 10; ++digit)
            MakeSprite(digits, std::to_string(digit), "num_" + std::to_string(digit), kDigitWidth,
                       kDigitHeight);
    }
    auto* number = object->AddComponent<IngameCandyNumberImage>();
    number->FindObject();
    return number;
}

void IngameCandyNumberImage::FindObject() {
    engine::GameObject* object = gameObject();
    const auto sprite = [object](const std::string& path) -> engine::ui::Sprite* {
        engine::GameObject* found = object->Find(path);
        return found ? found->GetComponent<engine::ui::Sprite>() : nullptr;
    };
    _backGround = sprite("TimerBackGround");
    _backGroundRed = sprite("TimerBackGroundRed");
    _groupNum1 = object->Find("Num1");
    _groupNum10 = object->Find("Num10");
    for (int digit = 0; digit < 10; ++digit) {
        _num1[static_cast<size_t>(digit)] = sprite("Num1/" + std::to_string(digit));
        _num10[static_cast<size_t>(digit)] = sprite("Num10/" + std::to_string(digit));
    }
    engine::GameObject* ones = _groupNum1.get();
    const engine::Vector3 at = ones ? ones->localPosition() : engine::Vector3::Zero();
    for (engine::GameObject* group : {_groupNum1.get(), _groupNum10.get()})
        if (group) group->SetLocalPosition({at.x, at.y, kDigitZ});
}

// Moves at once and also sets the flag, so the number ends at (21, -8) whether this runs before or
// after Start.
void IngameCandyNumberImage::SetEaterCandy() {
    _eaterCandy = true;
    gameObject()->SetLocalPosition(
        {static_cast<float>(_eaterCnadyPosX), static_cast<float>(_eaterCandyPosY), 0.0f});
}

void IngameCandyNumberImage::Start() {
    gameObject()->SetLocalPosition(_eaterCandy ? engine::Vector3{static_cast<float>(_eaterCnadyPosX),
                                                                 static_cast<float>(_eaterCandyPosY), 0.0f}
                                               : engine::Vector3{0.0f, static_cast<float>(_posY), 0.0f});
}

void IngameCandyNumberImage::DisplayLife(int number) {
    // Lives come from the stage file: what no digit pair can show is kept within 0 to 99.
    const int v = std::clamp(number, 0, 99);
    // A repeat leaves sprites, groups and backgrounds untouched. _prevTime starts at -1, which the
    // clamp cannot yield, so the first call draws even for 0.
    if (v == _prevTime) return;
    // Both sets of digits go off first, since one of each may be left from the last number; going
    // from 42 to 7, this is what removes the tens 4.
    for (size_t digit = 0; digit < 10; ++digit) {
        Show(_num1[digit], false);
        Show(_num10[digit], false);
    }
    Show(_num1[static_cast<size_t>(v % 10)], true);
    engine::GameObject* ones = _groupNum1.get();
    engine::GameObject* tens = _groupNum10.get();
    if (v > 9) {
        Show(_num10[static_cast<size_t>(v / 10)], true);
        const engine::ui::Sprite* tensDigit = _num10[static_cast<size_t>(v / 10)].get();
        const engine::ui::Sprite* onesDigit = _num1[static_cast<size_t>(v % 10)].get();
        const float w10 = tensDigit ? static_cast<float>(tensDigit->width()) : 0.0f;
        const float w1 = onesDigit ? static_cast<float>(onesDigit->width()) : 0.0f;
        // Each group moves by half the other digit's width, which centres the pair on x = 0: with
        // both 14 wide the ones stand at 7 and the tens at -7, spanning -14 to 14.
        if (ones) ones->SetLocalPosition({w10 / 2.0f, 0.0f, kDigitZ});
        if (tens) {
            tens->SetActive(true);
            tens->SetLocalPosition({-w1 / 2.0f, 0.0f, kDigitZ});
        }
    } else if (ones) {
        ones->SetActive(true);
        // A single digit returns to the centre, undoing the shift a two-digit number left.
        ones->SetLocalPosition({0.0f, 0.0f, kDigitZ});
    }
    const bool background = !_eaterCandy && !_hideBackGround;
    // The two backgrounds exclude each other: 3 shows the normal one, 2 the red one, and an eater
    // or a hidden background shows neither.
    Show(_backGround, background && v >= 3);
    Show(_backGroundRed, background && v < 3);
    _prevTime = v;
    _changeRendererList = true;
}

void IngameCandyNumberImage::SetAlpha(float alpha) {
    _alpha = alpha;
    // A negative alpha, the field's starting value, is stored but leaves the colours as they are.
    if (alpha < 0.0f) return;
    const engine::Color white{1.0f, 1.0f, 1.0f, alpha};
    for (const engine::Ref<engine::ui::Sprite>* sprite : {&_backGround, &_backGroundRed})
        if (engine::ui::Sprite* widget = sprite->get()) widget->SetColor(white);
    // A digit that is switched off keeps its old colour, so call this after DisplayLife.
    for (const auto* digits : {&_num1, &_num10})
        for (const auto& sprite : *digits)
            if (IsShown(sprite)) sprite.get()->SetColor(white);
}

void IngameCandyNumberImage::SetSortLayer(int order) {
    for (const engine::Ref<engine::ui::Sprite>* sprite : {&_backGround, &_backGroundRed})
        if (engine::ui::Sprite* widget = sprite->get()) widget->depth = order;
    // Unlike SetAlpha this covers hidden digits too, so a later number appears at the right depth.
    for (const auto* digits : {&_num1, &_num10})
        for (const auto& sprite : *digits)
            if (engine::ui::Sprite* widget = sprite.get()) widget->depth = order;
}

void IngameCandyNumberImage::SetSortLayer(CandyDepth depth) {
    SetSortLayer(Util::GetCandyLayerOrder(depth));
}

int IngameCandyNumberImage::Shown(const std::array<engine::Ref<engine::ui::Sprite>, 10>& digits) {
    // Takes the lowest digit switched on; DisplayLife leaves at most one on per group.
    for (size_t digit = 0; digit < digits.size(); ++digit)
        if (IsShown(digits[digit])) return static_cast<int>(digit);
    return -1;
}

bool IngameCandyNumberImage::IsNormalBackgroundShown() const {
    return IsShown(_backGround);
}

bool IngameCandyNumberImage::IsRedBackgroundShown() const {
    return IsShown(_backGroundRed);
}

int IngameCandyNumberImage::GetShownOnes() const {
    return Shown(_num1);
}

int IngameCandyNumberImage::GetShownTens() const {
    return Shown(_num10);
}

engine::Vector3 IngameCandyNumberImage::GetOnesPosition() const {
    const engine::GameObject* ones = _groupNum1.get();
    return ones ? ones->localPosition() : engine::Vector3::Zero();
}

engine::Vector3 IngameCandyNumberImage::GetTensPosition() const {
    const engine::GameObject* tens = _groupNum10.get();
    return tens ? tens->localPosition() : engine::Vector3::Zero();
}
