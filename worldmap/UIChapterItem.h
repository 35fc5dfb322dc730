#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "ui/TweLabel.h"

// A chapter's main background id: from the wheel's layout while there is a wheel, else from the
// app's (AppManager::GetMainBgId); 0 when neither knows it.
int WorldMapMainBgId(int chapterIndex);

// A skeletal animation or an effect of the chapter popups by name: from the content's tables, else
// the placeholder of that name (PopupFrame's services); null only when neither makes one.
engine::GameObject* LoadPopupSpine(const std::string& name, engine::GameObject* parent);
engine::GameObject* LoadPopupEffect(const std::string& name, engine::GameObject* parent);

// One look of a chapter-select row (lower or upper place on the road, open or locked): the
// chapter's picture, title, stage range and stars, or the league's title and backing.
class UIChapterObj : public engine::Component {
public:
    static constexpr int numberCount = 9;
    static constexpr int moireNum = 4;  // the label that holds the range's "~"

    engine::Ref<engine::ui::Texture> imgChapterIcon;
    engine::Ref<engine::ui::Sprite> imgBg;
    engine::Ref<engine::ui::Label> lblChapterTitle;
    engine::Ref<engine::ui::Label> lblStarCount;
    engine::Ref<engine::ui::Sprite> decBg;
    engine::Ref<engine::ui::Sprite> starSprite;
    engine::Ref<engine::ui::Sprite> chapterNumBg;
    engine::Ref<engine::GameObject> trChapterNum;
    engine::Ref<engine::ui::Sprite> chapterIconBg;
    engine::Ref<engine::ui::Sprite> championsBg;
    engine::Ref<TweLabel> championsTitle;
    std::vector<engine::Ref<engine::ui::Label>> lblChapterNum;
    engine::Ref<engine::anim::Animator> animIcon;
    engine::Ref<engine::GameObject> _championEffect;
    engine::Ref<engine::GameObject> _effectIcon;
    engine::Vector3 normalScale{0.8f, 0.8f, 1.0f};
    engine::Vector3 centerScale{1.0f, 1.0f, 1.0f};

    void AutoSetting();
    void OnShow(const std::string& title, const std::string& sprite_name, const std::string& chapter_num,
                const std::string& star_count, bool isChampionsLeague);
    void OnAniIcon();
    void OffAniIcon();
    // The range's characters laid on the nine labels, "~" on label moireNum ("" where none).
    static std::vector<std::string> RangeCharacters(const std::string& chapterNum);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

// A chapter-select row: four looks, one shown, and the row's button.
class UIChapterItem : public engine::Component {
public:
    engine::Ref<engine::ui::Button> btnClickItem;
    engine::Ref<UIChapterObj> down_enable;
    engine::Ref<UIChapterObj> down_disable;
    engine::Ref<UIChapterObj> up_enable;
    engine::Ref<UIChapterObj> up_disable;
    engine::Ref<UIChapterObj> _current_obj;
    int chapterNum = 0;
    bool isChampionsLeagueItem = false;

    void AutoSetting();
    void SetData(int chapterNum, bool isChampionsLeague);
    void OnClickItem();
    void OnMoveStart();
    void OnMoveEnd(bool isCenter);
    // The look in use by name ("up_disable" ...), or "" when none shows.
    std::string CurrentLookName() const;

    // The row template: a button the size of a row, the four looks and their children.
    static engine::GameObject* Build(engine::GameObject* parent, const std::string& name);

private:
    void HideLooks();
};
