#include "app/TitleBg.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Renderer.h"
#include "engine/scene/World.h"
#include "ui/UIManager.h"

void TitleBg::Setup() {
    auto child = [this](const char* name) {
        return engine::Ref<engine::GameObject>(gameObject()->Find(name));
    };
    engine::GameObject* bg = gameObject()->Find("textureBg");
    textureBg = engine::Ref<engine::ui::Texture>(bg ? bg->GetComponent<engine::ui::Texture>() : nullptr);
    _pos = child("bi_Pos");
    title_pos = child("title_Pos");
    queen_pos = child("queen_pos");
}

void TitleBg::StartIntro() {
    StartCoroutine(IntroRoutine());
}

engine::Routine TitleBg::IntroRoutine() {
    co_await engine::WaitEndOfFrame();
    engine::GameObject* pos = _pos.get();
    if (aniTitle || !pos) co_return;
    engine::GameObject* art = engine::GameObject::Create(kTitleArt, pos);
    auto* skeleton = art->AddComponent<engine::anim::SkeletonAnimation>(kTitleArt);
    if (auto* renderer = art->GetComponent<engine::anim::MeshRenderer>()) renderer->sortingOrder = 11;
    aniTitle = engine::Ref<engine::anim::SkeletonAnimation>(skeleton);
    pos->SetLocalPosition(
        UIManager::GetInstance()->ConvertAnchorUIPos(engine::ui::Anchor::Side::Top, pos->localPosition()));
    skeleton->state().SetAnimation(0, "start", false);
    skeleton->state().AddAnimation(0, "idle", true, 0.0f);
}

void TitleBg::SquareBackground() {
    engine::ui::Texture* bg = textureBg.get();
    if (!bg) return;
    const int width = UIManager::GetInstance()->GetFullWidth();
    const int height = UIManager::GetInstance()->GetFullHeight();
    if (width == height) return;
    const int side = std::max(width, height);
    bg->SetDimensions(side, side);
}

void TitleBg::UpdateAnchored() {
    if (_initedAnchored) return;
    _initedAnchored = true;
    _width = engine::Screen::width();
    _height = engine::Screen::height();
    SquareBackground();
    UIManager* views = UIManager::GetInstance();
    const float halfHeight = static_cast<float>(views->GetFullHeight()) * 0.5f;
    const float halfWidth = static_cast<float>(views->GetFullWidth()) * 0.5f;
    if (halfHeight > 600.0f) {
        if (engine::GameObject* title = title_pos.get()) {
            engine::Vector3 p = title->localPosition();
            title->SetLocalPosition({p.x, p.y - (halfHeight - 600.0f - 50.0f), p.z});
        }
        if (engine::GameObject* queen = queen_pos.get()) {
            engine::Vector3 p = queen->localPosition();
            queen->SetLocalPosition({p.x, p.y + (halfHeight - 600.0f + 2.0f), p.z});
        }
    }
    if (halfWidth > 780.0f)
        if (engine::GameObject* queen = queen_pos.get()) {
            engine::Vector3 p = queen->localPosition();
            queen->SetLocalPosition({p.x + (halfWidth - 780.0f + 2.0f), p.y, p.z});
        }
}

void TitleBg::Update() {
    if (!_initedAnchored) return;
    if (engine::Screen::width() == _width && engine::Screen::height() == _height) return;
    _width = engine::Screen::width();
    _height = engine::Screen::height();
    SquareBackground();
}
