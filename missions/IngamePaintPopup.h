#pragma once

#include <array>
#include <functional>

#include "core/ItemTypes.h"
#include "pieces/ColorType.h"
#include "ui/UIPnlView.h"

namespace engine::ui {
class Button;
class Grid;
}  // namespace engine::ui

// The brush's colour picker (view 38): one button per colour the current phase can make
// ("Table/Item1" to "Item6", colour 1 green to 6 blue), its background 100 wide plus 80 per
// further colour. Picking a colour opens the booster use panel for the brush in that colour;
// "btnSkip" closes it. While open it borrows the brush button so that it draws above it.
class IngamePaintPopup : public UIPnlView {
public:
    using Callback = std::function<void()>;
    static constexpr int kDefaultSize = 100;
    static constexpr int kPrintOnSize = 80;

    void AutoSetting() override;
    bool CallAndoirdBackKey() override;

    void Open(engine::GameObject* stageItem, engine::GameObject* parent, Callback callback);
    void OpenTutorial(engine::GameObject* stageItem, engine::GameObject* parent, ColorType color);
    void ShowPrintItem();
    void OnClickSkip();
    void OnClickButtonItem(int color);
    engine::Vector3 GetPaintPos(StageItemType type) const;

    // What the picker shows: its width and which colour buttons (1 to 6) are on.
    int backgroundWidth() const { return _backgroundWidth; }
    bool IsColorShown(int color) const;

private:
    void GiveBackStageItem();

    engine::Ref<engine::GameObject> _trmPrint;
    engine::Ref<engine::ui::Button> _btnSkip;
    engine::Ref<engine::ui::Grid> _table;
    std::array<engine::Ref<engine::ui::Button>, 6> _lstPrint;
    engine::Ref<engine::GameObject> _stageItem;
    engine::Ref<engine::GameObject> _parentStageItem;
    Callback _callBack;
    ColorType _tutorialColorType = ColorType::ColorType_None;
    int _backgroundWidth = kDefaultSize;
};
