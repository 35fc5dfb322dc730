#pragma once

// The board gimmicks a tutorial demo board shows, and the sorting offsets of its parts: each part
// draws with the board's base order plus the offset of its kind.
namespace HowToPaly {

enum class EventType : int {
    None = 0,
    Rescue = 1,
    Balance = 2,
    Bose = 3,
    WidthDestroyer = 4,
    Earthquake = 5,
    TweCandy = 6,
    WormHole = 7,
    DropCandy = 8,
    Nest = 9,
    Cat = 10,
};

struct HowPlayDepth {
    static constexpr int BackGround = 1;
    static constexpr int WormholeEffectSub = 2;
    static constexpr int Candy = 3;
    static constexpr int Num = 4;
    static constexpr int Ice = 5;
    static constexpr int Eartquake = 6;
    static constexpr int EartquakeEffect = 7;
    static constexpr int Wormhole = 8;
    static constexpr int WormholeEffect = 9;
    static constexpr int Hand = 10;
    static constexpr int RemoveEffect = 11;
    static constexpr int IceEffect = 12;
    static constexpr int Bird = 13;
    static constexpr int Top = 14;
};

}  // namespace HowToPaly
