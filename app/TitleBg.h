#pragma once

#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Texture.h"

// The title's background and its animated title art ("Bi_global").
class TitleBg : public engine::Component {
public:
    static constexpr const char* kTitleArt = "Bi_global";
    static constexpr int _titleSortOrder = 10;

    engine::Ref<engine::ui::Texture> textureBg;
    engine::Ref<engine::GameObject> _pos;
    engine::Ref<engine::GameObject> title_pos;
    engine::Ref<engine::GameObject> queen_pos;
    engine::Ref<engine::anim::SkeletonAnimation> aniTitle;
    bool _initedAnchored = false;

    // Finds the parts by child name.
    void Setup();
    // Loads the title art at the end of the frame (once) and plays "start", then "idle".
    void StartIntro();
    // Once: the background square for the screen, the title and character places for a tall or
    // wide screen.
    void UpdateAnchored();
    void Update() override;

private:
    engine::Routine IntroRoutine();
    void SquareBackground();
    int _width = 0;
    int _height = 0;
};
