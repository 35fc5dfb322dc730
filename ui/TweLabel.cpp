#include "ui/TweLabel.h"

#include <string>

#include "ui/LocalizedString.h"

void TweLabel::SetLocalizedString(int textId) {
    SetText(LocalizedString::GetString(std::to_string(textId)));
}
