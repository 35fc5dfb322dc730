#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Sprite.h"

class WorldMapSetting;

// A node's stage number (or the league node's league stage number), one sprite per digit:
// num1 to num4 from the left, laid out for the number's length and filled with the chapter's
// digit style (open) or the common locked style.
class StageNumber : public engine::Component {
public:
    static constexpr int kDigits = 4;
    static constexpr float kNormalY = -2.0f;
    static constexpr float kLeagueY = 26.0f;
    static constexpr int kDigitWidth = 18;
    static constexpr int kDigitHeight = 26;

    engine::Ref<engine::ui::Sprite> num1;
    engine::Ref<engine::ui::Sprite> num2;
    engine::Ref<engine::ui::Sprite> num3;
    engine::Ref<engine::ui::Sprite> num4;
    bool _enableStage = false;
    int _chapterIndex = 0;
    engine::Vector3 vecNum1;
    engine::Vector3 vecNum2;
    engine::Vector3 vecNum3;
    engine::Vector3 vecNum4;

    // The digit display's object: num1 .. num4 sprites at the given sorting order.
    static engine::GameObject* Build(engine::GameObject* parent, int sortingOrder);
    void Awake() override;

    // Stores the chapter and style, lays the digits out for the number's length, then fills them.
    void SetNumber(int chapterIndex, bool enable, int number, bool isChampionsLeague);
    // The layout step: the digits' local x by the number's length (y -2, or 26 for a league
    // number). A normal number shows the digits it uses and hides the others; a league number only
    // moves them.
    void SetNumberShape(int number, bool isChampionsLeague);
    // The filling step: the decimal digits, most significant first, into num1 onward (10000 and
    // up fills num1 with number / 1000).
    void SetNumberSprites(int number);
    // The layout the sprites are taken from (the wheel's when none is given).
    void SetLayout(const WorldMapSetting* layout) { _layout = layout; }

private:
    engine::ui::Sprite* Digit(int i) const;
    const WorldMapSetting* Layout() const;

    const WorldMapSetting* _layout = nullptr;
};
