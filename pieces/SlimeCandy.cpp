#include "pieces/SlimeCandy.h"

#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "engine/scene/World.h"

SlimeCandy::SlimeCandy() : SpineLookCandy(CandyType::CandyType_Slime) {
    _isButterflyTarget = false;
    _isButterflyFind = false;
    _isPassable = true;
    _isFixed = true;
    _isDestroyable = false;
}

void SlimeCandy::Awake() {
    SpineLookCandy::Awake();
    LoadSpineCandy();
    PlayAnimation(_animationName_Idle1, true);
}

void SlimeCandy::DataReset() {
    SpineLookCandy::DataReset();
    _watingAction = false;
    _spitCount = 0;
    _removedColor = ColorType::ColorType_End;
    _lstChangeCandyMatrix.clear();
    _lastPainted.clear();
}

void SlimeCandy::DisplaySprite() {
    SpineLookCandy::DisplaySprite();
    _skinName = "paint" + TwoDigits(static_cast<int>(_colorType));
    PlayAnimation(_animationName_Idle1, true);
}

void SlimeCandy::ActivateCandy(ccFinishAnimation callback) {
    _watingAction = true;
    _ccFinishAnimation = std::move(callback);
    _isPlayingAnimation = true;
    PlayAnimation(_animationName_Eat, false, _animationName_Idle1);
}

void SlimeCandy::AdvancedSpitSlimeColor(ColorType color, int spitCount, const std::vector<Candy*>* candies) {
    if (candies && (candies->empty() || (candies->front() && candies->front()->GetColorType() == _colorType)))
        return;
    _removedColor = color;
    _spitCount = spitCount;
}

void SlimeCandy::AfterSlimeEatAnimation(Candy* /*candy*/) {
    _watingAction = false;
    StageManager* manager = StageManager::PeekInstance();
    PhaseState* phase = manager ? manager->GetCurPhaseState() : nullptr;
    if (!phase) return;
    std::vector<Candy*> eaten;
    std::vector<Candy*> others;
    std::vector<Candy*> own;
    for (const engine::Ref<Candy>& ref : phase->GetEnableCandyList()) {
        Candy* candy = ref.get();
        if (!candy || candy->GetCandyType() != CandyType::CandyType_Color) continue;
        if (candy->GetPreoccufiedOwner() >= 0 || candy->GetIceCount() > 0 || candy->IsChangeColor()) continue;
        const ColorType color = candy->GetColorType();
        if (color == _removedColor && _removedColor != _colorType) {
            eaten.push_back(candy);
        } else if (color != _colorType) {
            others.push_back(candy);
        } else {
            own.push_back(candy);
        }
    }
    if (eaten.empty() && others.empty() && own.empty()) {
        FinishMove1();
        return;
    }
    engine::Random& random = engine::World::Current().random();
    for (std::vector<Candy*>* list : {&eaten, &others, &own}) {
        while (_spitCount > 0 && !list->empty()) {
            const auto pick = static_cast<size_t>(random.Range(0, static_cast<int>(list->size())));
            Candy* chosen = (*list)[pick];
            _lstChangeCandyMatrix.emplace_back(chosen->GetRow(), chosen->GetColumn());
            --_spitCount;
            list->erase(list->begin() + static_cast<std::ptrdiff_t>(pick));
        }
    }
    _spitCount = 0;
    _lastPainted = _lstChangeCandyMatrix;
    bool painted = false;
    for (const CandyMatrix& cell : _lstChangeCandyMatrix) {
        Candy* candy = phase->GetCandy(cell.row, cell.column);
        if (!candy || candy->GetCandyType() != CandyType::CandyType_Color || candy->GetIceCount() > 0)
            continue;
        SpitColorCandy(candy);
        painted = true;
    }
    _lstChangeCandyMatrix.clear();
    if (painted) {
        manager->AddActivityCandy(this);
        // The paint lands at once here: the slime's part ends with it.
        OnAfterCandyAnimation(this);
        FinishAnimation();
    } else {
        FinishAnimation();
    }
}

void SlimeCandy::SpitColorCandy(Candy* candy) {
    // The candy takes the slime's colour.
    candy->ConvertForcedColor(_colorType, 0.0f);
}

void SlimeCandy::OnAfterCandyAnimation(Candy* /*target*/) {
    if (_watingAction) return;
    if (StageManager* manager = StageManager::PeekInstance()) manager->RemoveActivityCandy(this);
}

void SlimeCandy::FinishMove1() {
    TweenStop();
    FinishAnimation();
}
