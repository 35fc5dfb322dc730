#pragma once

#include <filesystem>
#include <memory>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RuntimePictures.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "ui/TweLabel.h"
#include "ui/UIPnlView.h"

// The chapter-clear popup (view ChapterClearPopup): the map's picture in a frame, the chapter's
// name and stars, a frozen bus and animated decorations. The return sequence shows it and hands
// it the picture (SetTexture), which it also writes as "fbShare.png" in the persistent folder.
// Both buttons only close it. Everything it makes is destroyed when it closes.
class ChapterClearPopup : public UIPnlView {
public:
    static constexpr const char* kTemplateName = "ChapterClearPopup";
    static constexpr const char* kShareFileName = "fbShare.png";
    // The name the picture widget shows the picture by.
    static constexpr const char* kPictureName = "ChapterClearPopup/fbShare";
    static constexpr float kBusStart = 0.43f;

    engine::Ref<engine::ui::Panel> pnlUI;
    engine::Ref<engine::ui::Panel> pnlOverSpine;
    engine::Ref<engine::ui::Sprite> imgFrameLeft;
    engine::Ref<engine::ui::Sprite> imgFrameRight;
    engine::Ref<engine::ui::Widget> widgetFrame;
    engine::Ref<engine::ui::Texture> texturePic;
    engine::Ref<engine::ui::Button> btnClose;
    engine::Ref<engine::ui::Button> btnOk;
    engine::Ref<TweLabel> lblOk;
    engine::Ref<engine::ui::Label> lblChapterName;
    engine::Ref<engine::ui::Label> lblStar;
    engine::Ref<engine::ui::Label> lblTotalStar;
    engine::Vector3 _busOffset{45.0f, -115.0f, 0.0f};
    engine::Ref<engine::anim::SkeletonAnimation> _spineBus;
    engine::Ref<engine::anim::SkeletonAnimation> _spineOver;
    engine::Ref<engine::anim::SkeletonAnimation> _spineHand;
    engine::Ref<engine::anim::SkeletonAnimation> _spineUnder;
    engine::Ref<engine::GameObject> _chapterClear_01;
    engine::Ref<engine::GameObject> _chapterClear_02;
    std::shared_ptr<const engine::ui::Picture> textureShare;

    void AutoSetting() override;
    void Show(const VIEW_OPTIONS& showOptions) override;
    void OnCompleteShowAction() override;
    void OnEnable() override;
    void OnDisable() override;
    // Shows the picture and writes it to the share file (a failure is logged; the popup shows).
    void SetTexture(std::shared_ptr<const engine::ui::Picture> screenShot);
    void OnClickOk();
    void OnClickClose();
    // The chapter just finished: that of the stage before the head stage, else the head stage's
    // own; 0 without a record.
    static int ClearedChapter();
    static std::filesystem::path ShareFile();

    static engine::GameObject* Build(engine::GameObject* parent);

private:
    engine::Routine FadePicture();
    engine::Routine MakeDecorations();
    engine::GameObject* OverParent();
    void SetPictureAlpha(float alpha);
    void DestroyMade();
};
