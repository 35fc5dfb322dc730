#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "social/FriendInfo.h"
#include "worldmap/ProfileNode.h"

class PhotoDownLoader;
class Stage;

namespace engine::anim {
class SkeletonAnimation;
}

// The photo marker on a stage node (the object template "profile"): the player's own picture in
// its frame, or a friend's, smaller, in the friend frame; the player's marker shows the lady-bug
// crown's level and travels from the cleared stage to the next one after a clear. It stands on a
// world-map node or an event-map node alike (ProfileNode). Its parts are
// widgets of the map's panel, their depths the marker's sorting orders. Trace: "marker.move"
// {from, to, duration, animation}.
class StageProfile : public engine::Component {
public:
    static constexpr const char* kTemplateName = "profile";
    static constexpr const char* kGuestAtlas = "guest_pic";
    static constexpr int kBoxOrder = 26;
    static constexpr int kPhotoOrder = 25;
    static constexpr int kCrownOrder = 27;
    static constexpr int kStageInOrder = 100;
    static constexpr int kStageInEffectOrder = 99;

    engine::Ref<PhotoDownLoader> photoDownLoader;
    engine::Ref<engine::ui::Sprite> imgBox;
    engine::Ref<engine::ui::Sprite> imgBox_friend;
    engine::Ref<engine::ui::Sprite> imgPhoto;
    engine::Ref<engine::ui::Texture> imgPhotoWeb;  // the downloaded picture, over the sprite
    std::vector<engine::Ref<engine::ui::Sprite>> _ladybugCrownImage;
    engine::Ref<ProfileNode> _stage;
    engine::Ref<ProfileNode> _moveStage;
    std::vector<engine::Vector3> _paths;
    bool _isRotation = false;
    float _rotationTimer = 0.0f;
    float _rotationSpeed = 2.0f;
    FriendInfo _friendInfo;
    engine::Vector3 initLocalPos{0.0f, 45.0f, 0.0f};
    engine::Vector3 initStarLocalPos{0.0f, 60.0f, 0.0f};
    engine::Vector3 initChampionsLeagueLocalPos{0.0f, 70.0f, 0.0f};
    int _sortingOrderOffset = 10;
    engine::Ref<engine::anim::SkeletonAnimation> _skeletonAnimation;
    int _ladybugLevel = -1;

    // Makes the template's tree under parent.
    static engine::GameObject* BuildTemplate(engine::GameObject* parent);
    // Registers the template with the object templates (once).
    static void EnsureTemplate();
    // A new marker of the template under parent (the content's, else the client's own), active;
    // null when none can be made.
    static StageProfile* Create(engine::GameObject* parent);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void SetData(ProfileNode* stage, const FriendInfo& info);
    void SetScale(const engine::Vector3& scale);
    void MoveStage(ProfileNode* moveStage, bool bPlaySpineAnimation);
    void StopMove();
    void Rotation();
    void SetStartLocalPos();
    void ChangeMyProfile();
    bool IsGuestPlayer() const;
    void PlayProfileMove();
    void SetSortingOrder(int add);
    void PhotoDownCallback(bool success);

    // The world-map node it stands on (null on an event-map node), and any node.
    Stage* stage() const;
    ProfileNode* node() const { return _stage.get(); }
    bool isMy() const { return _friendInfo.isMy; }
    bool moving() const { return _moving; }

private:
    void ShowLadybuyIcon();
    void SetGuestPhoto(const std::string& spriteName);
    void LoadPhoto(const std::string& url);
    void StartMove(const std::vector<engine::Vector3>& path, float duration, ProfileNode* scaled,
                   bool animation);
    engine::Routine MoveRoutine(std::vector<engine::Vector3> path, float duration, engine::Vector3 fromScale,
                                engine::Ref<ProfileNode> scaled);
    void PlayStageIn();

    bool _moving = false;
    engine::Vector3 _fromEuler;
    engine::RoutineHandle _moveRoutine;
};
