#pragma once

#include <string>

#include "core/TutorialData.h"
#include "engine/scene/Object.h"
#include "ui/UIPnlView.h"

namespace engine {
class GameObject;
}
namespace engine::anim {
class SkeletonAnimation;
}
namespace engine::ui {
class Label;
}

// The text bubble (view 39): a line of text with the tooltip character in one of three moods
// ("idle_1" to "idle_3"; any other mood shows no character). A tap anywhere on the view hides it.
// No flow of the game opens it: a caller shows the view, then calls OpenLocalizedID.
//
// Children (Build): "Pos" with "background" and "lblText", and "CharPos".
class IngameTextPopup : public UIPnlView {
public:
    static constexpr const char* kTemplateName = "IngameTextPopup";

    static engine::GameObject* Build(engine::GameObject* parent);

    void AutoSetting() override;
    void OpenLocalizedID(const std::string& textId, TutoEmotion tutoEmotion);
    void DisplayTextPanel(const std::string& textId, TutoEmotion tutoEmotion);
    void OnClick();

    engine::ui::Label* label() const { return _lblText.get(); }
    engine::anim::SkeletonAnimation* character() const { return _spineCat.get(); }
    const std::string& textId() const { return _text; }
    TutoEmotion emotion() const { return _tutoEmotion; }

private:
    engine::Ref<engine::GameObject> _spPopupBackground;
    engine::Ref<engine::ui::Label> _lblText;
    engine::Ref<engine::GameObject> _posChar;
    engine::Ref<engine::anim::SkeletonAnimation> _spineCat;
    std::string _text;
    TutoEmotion _tutoEmotion = TutoEmotion::TutoEmotion_None;
};
