#pragma once

#include <array>
#include <functional>
#include <string>

#include "board/IngameObjectFileName.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class EffectControl;
enum class GameMode : int;
namespace engine::anim {
class SkeletonAnimation;
class TrackEntry;
}  // namespace engine::anim

// The HUD's character beside the board: a skeletal animation ("Cha_A", on champions-league
// stages "Cha_B") that reacts to the game with emotions. StartEmotion is the emotion machine:
// each emotion sets an animation on track 0 (table in the .cpp) and its effects; the animation
// ends drive the idle variants, the end of the intro (which the start of a stage waits for) and
// the return from a joy. Every change traces "hud.emotion" {from, to, animation}.
//
// Children (BuildTemplate): "Pos" (the character and most effects), "Pos/EffectSub",
// "Pos/EffectHappy01" (hidden until a joy), and the fail anchors "Pos/EffectChaAFail1" ...
// "Pos/EffectChaEFail2".
class CatNode : public engine::Component {
public:
    enum class CatEmotionType : int {
        CatEmotionType_None = -1,
        CatEmotionType_Define = 0,
        CatEmotionType_Normal = 1,
        CatEmotionType_Intro = 2,
        CatEmotionType_Happy = 3,
        CatEmotionType_HappyEndless = 4,
        CatEmotionType_Disappoint = 5,
        CatEmotionType_Impatient = 6,
        CatEmotionType_Sleep = 7,
    };
    enum class CharType : int { Char_A = 0, Char_B = 1, Char_Earthquake = 2, END = 3 };

    static constexpr const char* kObjectName = "CatNode";
    static constexpr const char* kAnimationIntro = "intro";
    static constexpr const char* kAnimationIntroIdle = "intro_idle";
    static constexpr const char* kAnimationIntroIdleOut = "intro_out";
    static constexpr const char* kAnimationHappy = "happy";
    static constexpr const char* kAnimationHappy1 = "happy1";
    static constexpr const char* kAnimationHappy2 = "happy2";
    static constexpr const char* kAnimationResultFail = "result_fail";
    static constexpr const char* kAnimationResultFailLoop = "result_fail_loop";
    static constexpr const char* kAnimationStand = "stand";
    static constexpr const char* kAnimationStand1 = "stand1";
    static constexpr const char* kAnimationStand2 = "stand2";
    static constexpr const char* kAnimationStand3 = "stand3";
    static constexpr const char* kAnimationUneasy = "uneasy";
    static constexpr const char* kAnimationUneasyLoop = "uneasy_loop";
    // Sorting orders of the character's renderer: loaded, and while an emotion plays.
    static constexpr int kLoadedSortingOrder = 20;
    static constexpr int kEmotionSortingOrder = 21;
    // The fail sound follows a disappointment by this long.
    static constexpr float kFailSoundDelay = 0.5f;

    // Makes the node's tree under parent.
    static CatNode* BuildTemplate(engine::GameObject* parent);
    // The emotion's name for the trace and the runner ("Normal", "Impatient", ...).
    static const char* EmotionName(CatEmotionType emotion);

    void Awake() override;

    // Loads the stage's character under "Pos" (an earlier one goes): "Cha_B" on champions-league
    // stages, "Cha_A" otherwise; the game mode does not change the choice. False when the asset
    // does not load (the node then has no character, and counts its intro as finished).
    bool LoadResourceChar(GameMode gameMode);
    // The emotion machine (see the class comment); does nothing without a character.
    void StartEmotion(CatEmotionType emotionType);
    CatEmotionType curEmotion() const { return _curEmotion; }
    CatEmotionType lastEmotion() const { return _lastEmotion; }
    CharType charType() const { return _charType; }
    bool IsFinishIntro() const { return _finishIntro; }
    bool HasCharacter() const;
    void SetFuncFinishIntro(std::function<void()> action) { _funcFinishIntro = std::move(action); }
    // Resets the idle count and removes the effects of a former disappointment.
    void Init();
    // The idle variant after loopCount idle loops ("stand1" or "stand2"; see the .cpp).
    std::string GetAnimationRanderStand(bool random, int loopCount);
    // "uneasy_loop" for the league character, empty otherwise.
    std::string GetAnimationUneasyLoop() const;
    // An animation on the character completed (a looping one at the end of each cycle).
    void OnEndedCatAnimation(const std::string& animationName);
    // The animation now on track 0 ("" without a character or with none playing).
    std::string currentAnimation() const;
    // The asset name of the loaded character ("" for none).
    const std::string& assetName() const { return _assetName; }
    int idleLoopCount() const { return _idleLoopCount; }
    void Show(bool show);
    void AutoRotation() {}

private:
    engine::GameObject* CharacterObject() const;
    void SetTrack(const std::string& animation, bool loop, const std::string& queued);
    void PlayJoyEffects(bool endless, bool firstVariant);
    void PlayFailEffects();
    engine::Routine OnDestoryFailEffect();
    void DestroyEffect(engine::Ref<EffectControl>& effect);
    void Trace(CatEmotionType from, CatEmotionType to, const std::string& animation) const;

    engine::Ref<engine::anim::SkeletonAnimation> _catSpine;
    engine::Ref<engine::GameObject> _posCharAB;
    engine::Ref<engine::GameObject> _posEffectSub;
    std::array<engine::Ref<engine::GameObject>, 6> _posEffectChaFail;
    engine::Ref<engine::GameObject> _posScaleHappy1;
    CatEmotionType _lastEmotion = CatEmotionType::CatEmotionType_None;
    CatEmotionType _curEmotion = CatEmotionType::CatEmotionType_None;
    CharType _charType = CharType::Char_A;
    bool _finishIntro = false;
    int _idleLoopCount = 0;
    engine::Ref<EffectControl> _effectFail01;
    engine::Ref<EffectControl> _effectFail02;
    engine::Ref<EffectControl> _effectFail03;
    std::function<void()> _funcFinishIntro;
    std::string _assetName;
    uint64_t _completeListener = 0;
};
