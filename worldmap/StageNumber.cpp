/*
 * Shows a number of up to four digits with one sprite per digit. Build creates the digit objects,
 * Awake finds them again by name, and SetNumber places them and then picks their sprite names.
 * Both steps work out the digit count for themselves with DigitCount, so they agree on which slots
 * are in use. A digit object that is not there is skipped.
 */
#include "worldmap/StageNumber.h"

#include <array>
#include <string>

#include "worldmap/WorldMapScroll.h"
#include "worldmap/WorldMapSetting.h"

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
namespace eui = engine::ui;

namespace {

// The order is the digit order from the left. Build names the objects from this list and Awake
// looks them up by it, so both stay in step.
constexpr std::array<const char*, StageNumber::kDigits> kNames = {"num1", "num2", "num3", "num4"};

// The digits used by a number: 1 to 4.
int DigitCount(int number) {
    // 0 counts as one digit. The result stays within 1 to 4 even above 9999, which keeps it valid
    // as a table row and as a slot count.
    if (number < 10) return 1;
    if (number < 100) return 2;
    if (number < 1000) return 3;
    return 4;
}

// Local x of num1 .. num4 by the digits used, normal and league.
constexpr std::array<std::array<float, 4>, 4> kNormalX = {{
    {0.0f, 0.0f, 0.0f, 0.0f},
    {-8.5f, 8.5f, 0.0f, 0.0f},
    {-17.0f, 0.0f, 17.0f, 0.0f},
    {-25.5f, -8.5f, 8.5f, 25.4f},
}};
// In both tables the row is the digit count minus 1 and the column is the slot; the zeros at a
// row's end belong to slots the number does not use. League digits stand wider apart: two of them
// at -16 and 19, not -8.5 and 8.5.
constexpr std::array<std::array<float, 4>, 4> kLeagueX = {{
    {0.0f, 0.0f, 0.0f, 0.0f},
    {-16.0f, 19.0f, 0.0f, 0.0f},
    {-34.0f, 0.0f, 35.0f, 0.0f},
    {-52.0f, -17.0f, 18.0f, 53.0f},
}};

}  // namespace

GameObject* StageNumber::Build(GameObject* parent, int sortingOrder) {
    GameObject* root = GameObject::Create("stageNumber", parent);
    for (const char* name : kNames) {
        GameObject* digit = GameObject::Create(name, root);
        auto* sprite = digit->AddComponent<eui::Sprite>();
        sprite->atlas = WorldMapSetting::stageSpriteAssetName;
        sprite->depth = sortingOrder;
        sprite->SetDimensions(kDigitWidth, kDigitHeight);
    }
    // Added after the digits, because Awake searches the root's children for them.
    root->AddComponent<StageNumber>();
    return root;
}

void StageNumber::Awake() {
    Ref<eui::Sprite>* slots[kDigits] = {&num1, &num2, &num3, &num4};
    for (int i = 0; i < kDigits; ++i)
        if (GameObject* digit = gameObject()->Find(kNames[static_cast<size_t>(i)]))
            *slots[i] = Ref<eui::Sprite>(digit->GetComponent<eui::Sprite>());
}

eui::Sprite* StageNumber::Digit(int i) const {
    switch (i) {
        case 0:
            return num1.get();
        case 1:
            return num2.get();
        case 2:
            return num3.get();
        case 3:
            return num4.get();
        default:
            return nullptr;
    }
}

const WorldMapSetting* StageNumber::Layout() const {
    // A layout given with SetLayout goes before the wheel's. With neither the result is null, and
    // SetNumberSprites falls back to the locked digits.
    if (_layout) return _layout;
    WorldMapScroll* map = WorldMapScroll::instance();
    return map ? map->WorldMapSetting() : nullptr;
}

void StageNumber::SetNumber(int chapterIndex, bool enable, int number, bool isChampionsLeague) {
    // Both values must be stored before SetNumberSprites runs, since it reads them to choose the
    // digit style.
    _chapterIndex = chapterIndex;
    _enableStage = enable;
    SetNumberShape(number, isChampionsLeague);
    SetNumberSprites(number);
}

void StageNumber::SetNumberShape(int number, bool isChampionsLeague) {
    const int used = DigitCount(number);
    // A normal 42 uses row 1: num1 goes to -8.5 and num2 to 8.5, while num3 and num4 get x 0 and
    // are hidden below.
    const auto& xs = (isChampionsLeague ? kLeagueX : kNormalX)[static_cast<size_t>(used - 1)];
    const float y = isChampionsLeague ? kLeagueY : kNormalY;
    Vector3* vectors[kDigits] = {&vecNum1, &vecNum2, &vecNum3, &vecNum4};
    for (int i = 0; i < kDigits; ++i) {
        *vectors[i] = {xs[static_cast<size_t>(i)], y, 0.0f};
        eui::Sprite* digit = Digit(i);
        if (!digit) continue;
        digit->gameObject()->SetLocalPosition(*vectors[i]);
        if (!isChampionsLeague) digit->gameObject()->SetActive(i < used);
    }
}

void StageNumber::SetNumberSprites(int number) {
    const int used = DigitCount(number);
    int digits[kDigits] = {0, 0, 0, 0};
    if (used == 1) {
        digits[0] = number;
    } else if (used == 2) {
        digits[0] = number / 10;
        digits[1] = number % 10;
    } else if (used == 3) {
        digits[0] = number / 100;
        digits[1] = number / 10 % 10;
        digits[2] = number % 10;
    } else {
        digits[0] = number / 1000;
        digits[1] = number / 100 % 10;
        digits[2] = number / 10 % 10;
        digits[3] = number % 10;
    }
    const WorldMapSetting* layout = Layout();
    // Only the used slots are filled: 305 writes 3, 0 and 5 into num1 to num3 and leaves num4's
    // sprite name alone.
    for (int i = 0; i < used; ++i) {
        eui::Sprite* digit = Digit(i);
        if (!digit) continue;
        digit->atlas = WorldMapSetting::stageSpriteAssetName;
        digit->spriteName = layout ? layout->GetSpriteNumber(_chapterIndex, _enableStage, digits[i], false)
                                   : WorldMapSetting::GetDisableSpriteNumber(digits[i]);
    }
}
