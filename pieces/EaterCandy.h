#pragma once

#include <array>
#include <string>

#include "pieces/SimpleCandies.h"

class IngameCandyNumberImage;

// The eater (1020): a colour monster with life, shown as a number on it (kept within 0 to 99).
// A special's hit takes 3 life (the hit rule); the activation that follows plays and, 0.4 s
// later, ends (StartFakeCandyCallFunc: the stored callback runs, so at life 0 it leaves the
// board counted under its mission key). An activation with extra data "eaten|damage" takes that
// damage: "0" eats (track 1), anything else plays "damage" on track 2 in the activity list until
// it ends. Its removal drops a copy of it along a curve away from the attacker.
class EaterCandy : public SpineLookCandy {
public:
    EaterCandy();
    void Awake() override;
    void Start() override;
    void ActivateCandy(ccFinishAnimation callback) override;
    void DataReset() override;
    void DisplaySprite() override;
    void DisplayLife() override;
    void SetCandyDepth(CandyDepth eDepth, float depthZ) override;
    void StartRemoveCandyData(bool isNeedRemoveAnimation, bool playSound) override;
    void AfterIceEvent() override;
    // The life left ("eater 7" on its tile).
    int GetStateLevel() const override { return _lifeCount; }

    void OnHideNumber();
    // The end of an eat, damage or removal: flags cleared, the callback run, the board told.
    void StartFakeCandyCallFunc();
    void PlayAnimation(int track, const std::string& name, bool loop);
    // The animation last started on a track (0 to 2).
    const std::string& GetTrackAnimation(int track) const;
    IngameCandyNumberImage* GetNumberImage() const { return _objNumberImage.get(); }
    bool IsDropCurve() const { return _isDropCurve; }

    const std::string _animationName_Eat = "eat";
    const std::string _animationName_Damage = "damage";
    const std::string _animationName_idleFrost = "idle_frost";
    static constexpr float kHideNumberTime = 0.4f;

private:
    void PlayIdle();
    void EndLater(float seconds);

    engine::Ref<IngameCandyNumberImage> _objNumberImage;
    std::array<std::string, 3> _trackAnimation;
    bool _isDropCurve = false;
    bool _inActivity = false;
    uint64_t _endInvoke = 0;
};
