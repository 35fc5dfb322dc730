#pragma once

#include <string>

// The developer holder's per-name use counters: one record per name, counting its uses.
struct NameCount {
    std::string _name;
    int _count = 0;
    void AddCount() { ++_count; }
};

struct EffectCount : NameCount {};
struct SoundCount : NameCount {};
// The skeletal-animation counters use EffectCount; no list holds this one.
struct SpinetCount : NameCount {};
struct PrefabCount : NameCount {};
