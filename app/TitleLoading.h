#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

// The title's loading indicator: a character and a text line under the logo.
class TitleLoading : public engine::Component {
public:
    engine::Ref<engine::ui::Label> lblLoading;
    engine::Ref<engine::ui::Sprite> characterAni;
    // While set, the start button waits (the flow never sets it).
    bool playLoading = false;

    // Finds the parts by child name; the label starts hidden.
    void Setup();
    // Shows or hides the whole indicator.
    void isTitleLoadingShow(bool show);
    // Shows or hides the character.
    void IsCharacterAni(bool show);
    // false hides the label; true shows the indicator and the label when the label is hidden.
    void isVisibleText(bool visible);
    void SetLoadingText(const std::string& text);
    // Places the character and the label: on a tall screen (UI half-height above 600) lowered by
    // the extra height (+ 32 and + 35), else at the bottom anchor.
    void SetLocalPosition();

private:
    engine::Vector3 _characterHome;
    engine::Vector3 _labelHome;
    bool _placed = false;
};
