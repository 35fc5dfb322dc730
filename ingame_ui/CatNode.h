#pragma once

#include <cstdint>
#include <string>

#include "board/IngameObjectFileName.h"
#include "engine/scene/Component.h"

// The HUD's character. It plays one emotion at a time; the intro's end is what the start of a
// stage waits for. Emotions last as long as their animation in the animation table (asset
// "Cha_A"); looping ones (idle, the endless happy) never end by themselves.
class CatNode : public engine::Component {
public:
    enum class CatEmotionType : int {
        CatEmotionType_None = 0,
        CatEmotionType_Idle = 1,
        CatEmotionType_Intro = 2,
        CatEmotionType_Happy = 3,
        CatEmotionType_HappyEndless = 4,
        CatEmotionType_Disappoint = 5,
    };

    // The skeletal asset whose table durations the emotions take.
    static constexpr const char* kAsset = IngameObjectFileName::cChar_1;
    // The animation name of an emotion.
    static const char* AnimationName(CatEmotionType emotion);

    // Plays the emotion; the intro's end marks the intro finished and returns to idle.
    void PlayEmotion(CatEmotionType emotion);
    // Starts the intro (IsFinishIntro false until its animation has played).
    void StartIntro() { PlayEmotion(CatEmotionType::CatEmotionType_Intro); }
    // True once the intro animation has finished.
    bool IsFinishIntro() const { return _isFinishIntro; }
    CatEmotionType emotion() const { return _emotion; }
    void Show(bool show);

private:
    CatEmotionType _emotion = CatEmotionType::CatEmotionType_None;
    bool _isFinishIntro = false;
    uint64_t _emotionEnd = 0;
};
