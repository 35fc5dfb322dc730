#pragma once

#include <functional>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

class PhotoDownLoader;

// The place ("Rank/Sprite_Rank" or "Rank/Label_Rank"), picture, name and frames that the rows of the rankings
// share ("imgFrame"/"imgFrameMe", a count background, "photo/photoDownLoader" with the built-in picture
// "photo/imgDefault", and the name label): the player's own row shows the Facebook picture and name when
// logged in, else the guest picture and "Me"; a friend shows the friend's picture and name; anyone else the
// guest picture of the user id and the guest nickname ("playform" "G" or empty) or the nickname.
class RankRowProfile {
public:
    engine::Ref<engine::GameObject> frame;
    engine::Ref<engine::GameObject> frameMe;
    engine::Ref<engine::ui::Sprite> countBg;
    engine::Ref<PhotoDownLoader> photoDownLoader;
    engine::Ref<engine::ui::Sprite> imgDefaultPhoto;
    engine::Ref<engine::ui::Label> nickName;
    engine::Ref<engine::ui::Sprite> rankSprite;
    engine::Ref<engine::ui::Label> rankLabel;

    // Binds the parts under the row; the name label and the count background by their paths.
    void Bind(engine::GameObject* row, const char* namePath, const char* countBgPath);
    // Fills them for a ranked player; names are cut to nameWidth. onPhoto hears a photo load's
    // result (the row's PhotoDownCallback, which calls PhotoResult).
    void Fill(const std::string& userId, const std::string& playform, const std::string& nickname,
              float nameWidth, const std::function<void(bool)>& onPhoto);
    // Fill for a row whose PhotoDownCallback hears the photo's result.
    template <class Row>
    void FillFor(Row* row, const std::string& userId, const std::string& playform,
                 const std::string& nickname, float nameWidth) {
        Fill(userId, playform, nickname, nameWidth, [self = engine::Ref<Row>(row)](bool drawn) {
            if (Row* item = self.get()) item->PhotoDownCallback(drawn);
        });
    }
    // The place: the sprite topName + place for 1 to 3, else the number.
    void ShowPlace(int place, const std::string& topName);
    // A picture that was not drawn falls back to the built-in one.
    void PhotoResult(bool isDownloadSuccess);

    // A row template `name` under parent with the parts above but the name and the count
    // background: a 520 x 100 touch area, both frames, the place at x -215 and the picture at
    // photoX.
    static engine::GameObject* BuildRow(engine::GameObject* parent, const char* name, float photoX);

private:
    void Load(const std::string& url, const std::function<void(bool)>& onPhoto);
    void ShowDefault(const std::string& picture);
};
