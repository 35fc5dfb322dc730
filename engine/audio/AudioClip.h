#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::audio {

// A sound by name. The window backend keeps its samples (16-bit, interleaved, at the device's
// rate and channel count); the null backend keeps only the length.
struct AudioClip {
    std::string name;
    float length = 0.0f;  // seconds
    int frequency = 0;
    int channels = 0;
    std::vector<int16_t> samples;
};

}  // namespace engine::audio
