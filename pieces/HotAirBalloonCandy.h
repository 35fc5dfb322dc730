#pragma once

#include "pieces/BlockerCandy.h"

// The hot-air balloon (81): hits only take its layers. At the end of every turn it rises one
// cell by swapping with the piece above it when nothing fixed, passable or pretzeled stands in
// its way; it leaves the board, counted, when it rests on the bottom (column 0, a permanent
// block, or only fillers below).
class HotAirBalloonCandy : public BlockerCandy {
public:
    HotAirBalloonCandy();
    void CandyActiveAtEndTrun() override;
    void Start() override;
    void DataReset() override;
    void StartCandyBounce() override;
    void DisplaySprite() override;
    void DisplayIce(int previousIceCount) override;
    void DisplayBrezel(int previousPrezelCount) override;
    bool CollectAnimation(FakeCandy* copy, engine::Vector3 end) override;
    void MoveAnimation() override;
    // Whether it rests on the bottom; when it does, it is removed (EndCandy).
    bool CheckFInish();
    void EndCandy();
    // Whether a balloon could rise into the column span from (row, column) up.
    bool IsUpMoveCandy(int row, int column) const;
    void PlaySoundUP();
    void PlaySoundDelete();

    // The sorting order of the trail of its copy's flight to the goal icon.
    static constexpr int kCopyTrailOrder = 81;

    const std::string _anim_idle = "idle";
    const std::string _anim_up = "up";
    const std::string _anim_end = "end";

private:
    // A piece that keeps a balloon below it where it is.
    static bool Blocks(const Candy* candy);
    void ReleaseEffects();

    engine::Ref<EffectControl> _effectLink1;
    engine::Ref<EffectControl> _effectLink2;
    int _linkEffectID1 = -1;
    int _linkEffectID2 = -1;
};
