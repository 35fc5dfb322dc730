/*
 * Plays a piece with life through its hits and its removal. ActivateCandy stores the callback,
 * reads the damage from the extra data and schedules the end; StartFakeCandyCallFunc then clears
 * the flags, runs the callback and tells the board. _endInvoke holds the scheduled end and
 * _inActivity notes whether the piece joined the stage's activity list, so that both the normal
 * end and a reset can undo it. On an animated removal the piece is handed to a FakeCandy, which
 * drops it and returns it to the factory.
 */
#include "pieces/EaterCandy.h"

#include <algorithm>

#include "board/StageManager.h"
#include "core/Util.h"
#include "engine/scene/GameObject.h"
#include "pieces/FakeCandy.h"
#include "pieces/IngameCandyNumberImage.h"

EaterCandy::EaterCandy() : SpineLookCandy(CandyType::CandyType_ColorMonster_Eater) {
    _isBombPushAndAction = true;
}

void EaterCandy::Awake() {
    SpineLookCandy::Awake();
    LoadSpineCandy();
}

void EaterCandy::Start() {
    DisplaySprite();
    DisplayLife();
}

void EaterCandy::DataReset() {
    // The pending end captures this piece; left alone, it would run on a piece that has already
    // been reset.
    if (_endInvoke != 0) CancelInvoke(_endInvoke);
    _endInvoke = 0;
    if (_inActivity) {
        if (StageManager* manager = StageManager::PeekInstance()) manager->RemoveActivityCandy(this);
    }
    SpineLookCandy::DataReset();
    _isBombPushAndAction = true;
    _isDropCurve = false;
    _inActivity = false;
    _trackAnimation = {};
    SetLocalScale(engine::Vector3::One());
    if (IngameCandyNumberImage* number = _objNumberImage.get()) {
        // OnHideNumber switched the number's object off, so a reused piece has to switch it on
        // again.
        number->gameObject()->SetActive(true);
        number->DataReset();
    }
}

void EaterCandy::PlayAnimation(int track, const std::string& name, bool loop) {
    // The track is just noted for GetTrackAnimation; the base call gets the name alone. A track
    // outside 0 to 2 still plays but is not noted.
    if (track >= 0 && track < static_cast<int>(_trackAnimation.size()))
        _trackAnimation[static_cast<size_t>(track)] = name;
    SpineLookCandy::PlayAnimation(name, loop);
}

const std::string& EaterCandy::GetTrackAnimation(int track) const {
    static const std::string none;
    if (track < 0 || track >= static_cast<int>(_trackAnimation.size())) return none;
    return _trackAnimation[static_cast<size_t>(track)];
}

void EaterCandy::PlayIdle() {
    PlayAnimation(0, "idle", true);
}

void EaterCandy::DisplaySprite() {
    SpineLookCandy::DisplaySprite();
    _skinName = "Ani_102" + std::to_string(static_cast<int>(_colorType));
    // A frozen piece keeps its animation here; AfterIceEvent picks between the frost and the
    // normal idle.
    if (_iceCount <= 0) PlayIdle();
}

void EaterCandy::DisplayLife() {
    engine::GameObject* object = gameObject();
    // The number is built on the first call with the piece active in the scene, and reused from
    // then on.
    if (!object || !object->activeInHierarchy()) return;
    if (!_objNumberImage) {
        IngameCandyNumberImage* number = IngameCandyNumberImage::Create(object);
        number->FindObject();
        number->SetEaterCandy();
        _objNumberImage = number;
    }
    _objNumberImage->DisplayLife(_lifeCount);
}

void EaterCandy::SetCandyDepth(CandyDepth eDepth, float depthZ) {
    SpineLookCandy::SetCandyDepth(eDepth, depthZ);
    if (IngameCandyNumberImage* number = _objNumberImage.get()) number->SetSortLayer(eDepth);
}

void EaterCandy::AfterIceEvent() {
    SpineLookCandy::AfterIceEvent();
    if (_iceCount > 0) {
        PlayAnimation(0, _animationName_idleFrost, true);
    } else {
        PlayIdle();
    }
}

void EaterCandy::OnHideNumber() {
    if (IngameCandyNumberImage* number = _objNumberImage.get()) number->gameObject()->SetActive(false);
}

void EaterCandy::EndLater(float seconds) {
    // Cancelling first leaves one end pending at most, so the callback does not run twice.
    if (_endInvoke != 0) CancelInvoke(_endInvoke);
    _endInvoke = Invoke(seconds, [this] {
        _endInvoke = 0;
        StartFakeCandyCallFunc();
    });
}

void EaterCandy::ActivateCandy(ccFinishAnimation callback) {
    _isPlayingAnimation = true;
    _ccFinishAnimation = std::move(callback);
    SetCandyDepth(CandyDepth::Animation, -1.0f);
    if (_extraData.empty()) {
        // A hit without data: the number hides and the activation ends with it.
        _endInvoke = Invoke(kHideNumberTime, [this] {
            _endInvoke = 0;
            OnHideNumber();
            StartFakeCandyCallFunc();
        });
        return;
    }
    const size_t bar = _extraData.find('|');
    if (bar == std::string::npos) {
        EndLater(kHideNumberTime);
        return;
    }
    const std::string eaten = _extraData.substr(0, bar);
    // The text after the bar is the damage. With life 7, "0|3" leaves 4 and eats, while "2|9"
    // stops at 0 and plays the damage animation.
    const int damage = Util::StringToInt(std::string_view(_extraData).substr(bar + 1));
    _lifeCount = std::max(0, _lifeCount - damage);
    DisplayLife();
    if (eaten == "0") {
        PlayAnimation(1, _animationName_Eat, false);
        // The end waits for the longer of the animation and 0.4 s, so a missing or very short
        // animation still takes that time.
        EndLater(std::max(AnimationLength(_animationName_Eat), kHideNumberTime));
    } else {
        if (StageManager* manager = StageManager::PeekInstance()) manager->AddActivityCandy(this);
        _inActivity = true;
        PlayAnimation(2, _animationName_Damage, false);
        EndLater(std::max(AnimationLength(_animationName_Damage), kHideNumberTime));
    }
}

void EaterCandy::StartFakeCandyCallFunc() {
    _isPlayingAnimation = false;
    _isSubDirectionAnimation = false;
    if (_inActivity) {
        _inActivity = false;
        if (StageManager* manager = StageManager::PeekInstance()) manager->RemoveActivityCandy(this);
    }
    // The callback may remove this piece, so it is held by a reference and its depth is restored
    // only if it still counts as taken afterwards.
    const engine::Ref<Candy> self(this);
    ccFinishAnimation callback = std::move(_ccFinishAnimation);
    // The member is emptied before the call, so a new callback stored from inside it is not wiped.
    _ccFinishAnimation = nullptr;
    if (callback) callback(this);
    if (StageManager* manager = StageManager::PeekInstance()) manager->CandyAnimationFinished();
    if (self && IsTaken()) SetCandyDepth(CandyDepth::Normal, -1.0f);
}

void EaterCandy::StartRemoveCandyData(bool isNeedRemoveAnimation, bool playSound) {
    StageManager* manager = StageManager::PeekInstance();
    // Without an animation, a stage or a free copy, the base class removes the piece.
    FakeCandy* copy = isNeedRemoveAnimation && manager ? manager->MakeFakeCandy() : nullptr;
    if (!copy) {
        SpineLookCandy::StartRemoveCandyData(isNeedRemoveAnimation, playSound);
        return;
    }
    const std::array<int, 2> attacker = GetAttactCandyRowColumn();
    float direction = 0.0f;
    // An attacker with a smaller first index sends the drop towards positive x: 2 against this
    // piece's row 5 gives 1. An equal or larger one gives -1, and an unknown attacker gives 0, a
    // straight fall.
    if (attacker[0] >= 0 && attacker[1] >= 0) direction = attacker[0] < _row ? 1.0f : -1.0f;
    copy->gameObject()->SetActive(true);
    // The copy takes this very piece as its child, so the end of the drop is what returns it to
    // the factory.
    copy->CopyCandy(this);
    copy->DropCurveAnimation(direction);
    _isDropCurve = true;
}
