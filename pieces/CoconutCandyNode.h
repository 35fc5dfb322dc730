#pragma once

#include <cstdint>
#include <string>

#include "fx/EffectType.h"
#include "pieces/BigCandy2x2.h"

class EffectControl;

// The coconut (74) over four placeholders (76): groups pass it by; three accepted hits (a root
// index other than -1 is taken once) free it. The third removes its four cells (counted) and
// records one removal of 74 for the goals; as a goal kind the coconut then flies to its mission
// icon, where it is counted on the panel, otherwise it disappears when its free animation ends.
class CoconutCandyNode : public BigCandy2x2 {
public:
    static constexpr int kLife = 3;

    CoconutCandyNode();
    void SetBigCandyNode(const CandyMatrix& cell) override;
    void StartDamage(int rootCandyIndex) override;
    // As the base removal, but recorded for the goals only (the panel counts it as it lands).
    void AfterMonsterRemoveAnimation(int mainRow, int mainColumn) override;
    std::string GetStateMark() const override;
    void OnDisable() override;

    int GetLife() const { return _life; }
    // The flight of the freed coconut to the mission icon of 74.
    void CollectAnimation(engine::GameObject* target);

    const std::string _animationName_Idle = "Coconut01";
    const std::string _animationName_1_Damage = "Coconut02_1";
    const std::string _animationName_1_DamageLoop = "Coconut02_2";
    const std::string _animationName_2_Damage = "Coconut03_1";
    const std::string _animationName_2_DamageLoop = "Coconut03_2";
    const std::string _animationName_Free = "Coconut04_1";
    const std::string _animationName_FreeLoop = "Coconut04_2";

private:
    void OnEndedAnimation(const std::string& name);
    void OnFinishedCollectAnimation();
    void PlayEffectAbove(EffectType type, int orderShift);

    engine::Ref<EffectControl> _effectFly;
    int _life = kLife;
    uint64_t _listener = 0;
};
