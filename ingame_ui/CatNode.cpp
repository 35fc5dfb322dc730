#include "ingame_ui/CatNode.h"

#include "engine/anim/AnimationTable.h"
#include "engine/scene/GameObject.h"

const char* CatNode::AnimationName(CatEmotionType emotion) {
    switch (emotion) {
        case CatEmotionType::CatEmotionType_Idle:
            return "idle";
        case CatEmotionType::CatEmotionType_Intro:
            return "intro";
        case CatEmotionType::CatEmotionType_Happy:
            return "happy";
        case CatEmotionType::CatEmotionType_HappyEndless:
            return "happy_loop";
        case CatEmotionType::CatEmotionType_Disappoint:
            return "disappoint";
        case CatEmotionType::CatEmotionType_None:
            break;
    }
    return "";
}

void CatNode::PlayEmotion(CatEmotionType emotion) {
    if (_emotionEnd != 0) CancelInvoke(_emotionEnd);
    _emotionEnd = 0;
    _emotion = emotion;
    if (emotion == CatEmotionType::CatEmotionType_Intro) _isFinishIntro = false;
    const bool ends = emotion == CatEmotionType::CatEmotionType_Intro ||
                      emotion == CatEmotionType::CatEmotionType_Happy ||
                      emotion == CatEmotionType::CatEmotionType_Disappoint;
    if (!ends) return;
    const float seconds = engine::anim::AnimationTable::Duration(kAsset, AnimationName(emotion));
    _emotionEnd = Invoke(seconds, [this, emotion] {
        _emotionEnd = 0;
        if (emotion == CatEmotionType::CatEmotionType_Intro) _isFinishIntro = true;
        _emotion = CatEmotionType::CatEmotionType_Idle;
    });
}

void CatNode::Show(bool show) {
    if (engine::GameObject* object = gameObject()) object->SetActive(show);
}
