#pragma once

#include <array>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Object.h"
#include "pieces/CandyDepth.h"

namespace engine::ui {
class Sprite;
}

// A number from 0 to 99 drawn on a piece with digit sprites on a background, red below 3 (an
// eater's remaining life, a tutorial's numbers). Children: "TimerBackGround",
// "TimerBackGroundRed", and the digit groups "Num1" and "Num10" with one sprite per digit
// ("Num1/0" ... "Num1/9", "Num10/0" ... "Num10/9").
class IngameCandyNumberImage : public engine::Component {
public:
    static constexpr int kDigitWidth = 14;
    static constexpr int kDigitHeight = 20;

    // Makes a number object with its children under the parent, bound.
    static IngameCandyNumberImage* Create(engine::GameObject* parent);

    // Binds the children; both digit groups stand at the ones group's place.
    void FindObject();
    void SetEaterCandy();
    void SetHideBackGround() { _hideBackGround = true; }
    // Shows the number (stage data may give any value: it is kept within 0 to 99).
    void DisplayLife(int number);
    void SetAlpha(float alpha);
    void SetSortLayer(int order);
    void SetSortLayer(CandyDepth depth);
    void DataReset() { _changeRendererList = true; }
    void Start() override;

    int GetShownNumber() const { return _prevTime; }
    bool IsNormalBackgroundShown() const;
    bool IsRedBackgroundShown() const;
    // The digits shown, ones first; -1 for a group showing none.
    int GetShownOnes() const;
    int GetShownTens() const;
    engine::Vector3 GetOnesPosition() const;
    engine::Vector3 GetTensPosition() const;

private:
    static int Shown(const std::array<engine::Ref<engine::ui::Sprite>, 10>& digits);

    engine::Ref<engine::ui::Sprite> _backGround;
    engine::Ref<engine::ui::Sprite> _backGroundRed;
    engine::Ref<engine::GameObject> _groupNum1;
    engine::Ref<engine::GameObject> _groupNum10;
    std::array<engine::Ref<engine::ui::Sprite>, 10> _num1;
    std::array<engine::Ref<engine::ui::Sprite>, 10> _num10;
    int _eaterCnadyPosX = 21;
    int _eaterCandyPosY = -8;
    int _posY = -10;
    int _prevTime = -1;
    bool _eaterCandy = false;
    bool _hideBackGround = false;
    float _alpha = -1.0f;
    bool _changeRendererList = false;
};
