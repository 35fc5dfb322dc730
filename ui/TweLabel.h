#pragma once

#include <memory>
#include <string>

#include "engine/scene/Object.h"
#include "engine/ui/Label.h"

// A label drawn twice, a top label over a shadow label (the children "lblTop" and "lblShadow"),
// and set as one. Without either child it is a plain label that shows the text itself.
class TweLabel : public engine::ui::Label {
public:
    engine::Ref<engine::ui::Label> _lblTop;
    engine::Ref<engine::ui::Label> _lblShadow;

    void Awake() override { TakeLayers(); }

    // Both layers show the text; with one layer missing nothing changes; with neither, the
    // label itself shows it.
    void SetString(const std::string& text);
    // Sets the text of that id in the current language.
    void SetLocalizedString(int textId);
    // Applies the per-language settings of the top layer and then of the shadow layer.
    void UtilSetting();

    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<TweLabel>(*this); }

private:
    void TakeLayers();
};
