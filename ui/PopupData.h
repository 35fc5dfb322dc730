#pragma once

#include <functional>
#include <map>
#include <string>

#include "ui/UI_VIEW.h"

// One popup as the queue, the views and the callers share it. Text fields are empty when unset.
struct PopupData {
    using Callback = std::function<void(const std::string& result)>;

    // A view to show directly (the fallback shows it when the type names no known popup).
    UI_VIEW viewType = UI_VIEW::None;
    // A PopupType value or a view name.
    std::string type;
    // A PopupSubType value; carried only.
    std::string subType;
    // Goes to the head of the queue and shows at once.
    bool openNow = false;
    // Set when first shown; a record is never shown twice.
    bool opened = false;
    // The common popup hides its title decoration.
    bool isOrangeDecoNoUse = false;
    // A PopupButtonType value.
    std::string buttonType;
    // Text ids when queued, the looked-up texts afterwards.
    std::string title;
    std::string message;
    // Image or page address of the image and web-view popups.
    std::string url;
    // A PopupActionType value run when the user presses OK, and its argument.
    std::string actionType;
    std::string actionData;
    // The server's do-not-show-again mode and key; carried only.
    std::string notiWay;
    std::string notiKey;
    // Extra display entries for the view.
    std::map<std::string, std::string> add_info;
    // Runs with the button result when the record closes.
    Callback onActionEvent;
    // The pressed button's result, set by the view.
    std::string buttonResult;
    // The view the queue showed the record in (None until shown).
    UI_VIEW shownView = UI_VIEW::None;

    // Appends a handler after the callback held so far.
    void AddActionEvent(Callback handler);

    // "type … notiKey …" with the thirteen fields, then one "key / value " line per extra entry.
    std::string ToString() const;
};
