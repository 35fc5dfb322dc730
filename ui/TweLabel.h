#pragma once

#include <memory>

#include "engine/ui/Label.h"

// A label that takes its text from the text tables by id.
class TweLabel : public engine::ui::Label {
public:
    // Sets the text of that id in the current language.
    void SetLocalizedString(int textId);

    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<TweLabel>(*this); }
};
