#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Sprite.h"

enum class GroundDecoType : int { Load = 0, Sideway = 1, SidewayA = 2 };

// One ring of small ground decorations on the lower map: sprites scattered over the fixed window
// 290 .. 330 degrees of a circle, turning with the wheel at 0.3 of its speed and wrapping within
// the window. A SidewayA ring's sprites shrink and fade as they rise on the screen and take the
// current chapter's ground art, cross-fading ("_MixValue") on a chapter change; the league's
// ground hides every decoration until the ring is filled again.
//
// The scene values (radius, centre, startAngle/endAngle, type, matGround) are the template's.
// Sprites are widgets of the map's panel (their depth its sorting order); a SidewayA sprite also
// carries a SpriteRenderer whose own copy of matGround holds its textures and "_Alpha".
class GroundDeco : public engine::Component {
public:
    struct decoItem {
        float angle = 0.0f;
        float startAngle = 0.0f;
        engine::Ref<engine::GameObject> transform;
        bool visible = true;
        float randomX = 0.0f;
        engine::Ref<engine::ui::Sprite> sprRenderer;
        engine::Ref<engine::anim::SpriteRenderer> material;  // SidewayA: the sprite's own material
    };

    static constexpr float kWindowStart = 290.0f;
    static constexpr float kWindowEnd = 330.0f;
    static constexpr float kWindow = 40.0f;
    static constexpr float kWheelFactor = -0.3f;
    static constexpr int kOrder = 17;
    static constexpr int kSidewayAOrder = 18;
    // A sprite name missing from its atlas is drawn again at most this often for one angle.
    static constexpr int kMaxSpriteRedraws = 20;
    static constexpr float kSpriteWidth = 56.0f;
    static constexpr float kSpriteHeight = 40.0f;
    static constexpr const char* kMainTex = "_MainTex";
    static constexpr const char* kMainTex2 = "_MainTex2";
    static constexpr const char* kAlphaTex = "_AlphaTex";
    static constexpr const char* kMixValue = "_MixValue";
    static constexpr const char* kAlpha = "_Alpha";

    float radius = 0.0f;
    float centerX = 0.0f;
    float centerY = 0.0f;
    float startAngle = 0.0f;
    float endAngle = 0.0f;
    GroundDecoType type = GroundDecoType::Load;
    float _currentAngles = 0.0f;
    float stepRangeFactor = 1.5f;
    std::vector<decoItem> _itemList;
    std::shared_ptr<engine::anim::Material> matGround;
    float landStartPivotY = -0.65f;
    float landAlphaPivotY = -0.8f;
    float landEndPivotY = -1.0f;
    engine::Vector3 startScale{1.1f, 1.1f, 1.1f};
    engine::Vector3 endScale{0.5f, 0.5f, 0.5f};
    int _groundId = 0;
    bool _changedGround = false;
    float _limitSideWayCheckX = 1.0f;
    float _limitSideWayCheckY = -1.0f;
    bool _initedAnchor = false;

    // Whether an atlas gives a sprite (or, with an empty sprite name, its whole texture). By
    // default the resource loader's: an atlas its tables do not list is drawn by name (the
    // placeholder look) and counts as present. Tests replace it; null restores the default.
    using AtlasCheck = std::function<bool(const std::string& atlas, const std::string& sprite)>;
    static void SetAtlasCheck(AtlasCheck check);

    // The lower map's rings under a new group "groundDecos" of `parent`: one of each type, the
    // mixing ring (SidewayA) inactive until the map's set-up switches it on. The world map and
    // the event map both stand on them.
    static engine::GameObject* BuildRings(engine::GameObject* parent);

    void Update() override;

    void SetPosition();
    void StartSpawnObjects(int groundId);
    void MoveScroll(float prevAngle, float nextAngle, int groundId);
    void ChangeingChapterOverlap(float t, int hideGroundId, int showGroundId);
    void EndChangeChapterOverlap(int hideGroundId, int showGroundId);
    void UpdateAnchors();
    void SideWayAScaleAndAlpha(int index);

    // The atlas of this ring's sprites on a ground (SidewayA: the ground's decoration atlas).
    std::string AtlasName(int groundId) const;
    std::string GetNextSpriteName();

private:
    engine::GameObject* CreateObject(const std::string& name);
    void AddSpriteRenderer(decoItem& item, const std::string& atlas, const std::string& sprite, float angle);
    void SetAnglePosition(decoItem& item, float angle, float r);
    float GetRandomX();
    void HideAll();
    void TakeAtlas(const std::string& atlas);
    static bool AtlasHas(const std::string& atlas, const std::string& sprite);
};
