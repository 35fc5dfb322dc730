/*
 * Picks one image of a sheet by setting the texture offset and scale of the renderer's material.
 * Each Update counts down a delay, advances ImageNum when it runs out, and turns that counter into
 * an image index, then a column and row. Start fetches the renderer through Reset; without one,
 * only the fields change.
 */
#include "fx/ObjectUVAnimation.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

void ObjectUVAnimation::Reset() {
    render = GetComponent<engine::anim::Renderer>();
}

void ObjectUVAnimation::Update() {
    if (vSpriteImageSize.x == 0.0f && vSpriteImageSize.y == 0.0f) return;
    // With _frame 30 and ImageMax 3 the delay is 30 / 60 / 3, about 0.17 s. A delay of 0 advances
    // on every update.
    _delayMax = ImageMax > 0 ? _frame / 60.0f / static_cast<float>(ImageMax) : 0.0f;
    // Lets a shortened _frame take effect at once instead of after the old, longer wait.
    if (_curDelayTime > _delayMax) _curDelayTime = _delayMax;
    if (_curDelayTime > 0.0f) _curDelayTime -= engine::Time::deltaTime();
    if (_curDelayTime <= 0.0f) {
        ImageNum += 1.0f;
        _curDelayTime = _delayMax;
    }
    // A sheet without whole columns and rows has no images to show.
    const int columns = static_cast<int>(vSpriteImageSize.x);
    // Keeps the divisions and the column modulo below away from zero.
    if (columns < 1 || !(vSpriteImageSize.y > 0.0f)) return;
    ImageRate_X = 1.0f / vSpriteImageSize.x;
    ImageRate_Y = 1.0f / vSpriteImageSize.y;
    if (ImageMax <= ImageMin) return;

    const int span = ImageMax - ImageMin;
    const int n = span + 1;
    int k = static_cast<int>(std::floor(ImageNum * static_cast<float>(n) / static_cast<float>(span)));
    // Wraps k into 0..span, so ImageCurNum stays within ImageMin..ImageMax. For images 0 to 3,
    // ImageNum 5 gives 6, which wraps to 2.
    if (k > span) k %= n;
    ImageCurNum = ImageMin + k;
    // In a sheet of 4 columns and 2 rows, image 5 is column 1, row 1, so the offset is (0.25,
    // 0.5).
    const int column = ImageCurNum % columns;
    const int row = ImageCurNum / columns;
    offset = {ImageRate_X * static_cast<float>(column), ImageRate_Y * static_cast<float>(row)};

    if (engine::anim::Renderer* renderer = render.get())
        if (auto material = renderer->sharedMaterial()) {
            material->mainTextureOffset = offset;
            material->mainTextureScale = {ImageRate_X, ImageRate_Y};
        }
}
