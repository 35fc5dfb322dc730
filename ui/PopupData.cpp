/*
 * Chains the close handlers of a popup record into one callback and renders the record as text.
 */
#include "ui/PopupData.h"

#include <utility>

// An empty handler is dropped, since calling an empty std::function inside the chain would throw.
void PopupData::AddActionEvent(Callback handler) {
    if (!handler) return;
    if (!onActionEvent) {
        onActionEvent = std::move(handler);
        return;
    }
    // Each call wraps the chain so far, so handlers A, B and C run in that order with the same
    // result.
    onActionEvent = [first = std::move(onActionEvent),
                     second = std::move(handler)](const std::string& result) {
        first(result);
        second(result);
    };
}

std::string PopupData::ToString() const {
    const auto word = [](bool value) { return std::string(value ? "True" : "False"); };
    std::string text = "type " + type + " subType " + subType + " openNow " + word(openNow) + " opened" +
                       word(opened) + " isOrangeDecoNoUse " + word(isOrangeDecoNoUse) + " buttonType " +
                       buttonType + " title " + title + ", message " + message + " url " + url +
                       " actionType " + actionType + " actionData " + actionData + " notiWay " + notiWay +
                       " notiKey " + notiKey + "\n";
    // The map iterates in key order, so the extra lines come out sorted.
    for (const auto& [key, value] : add_info)
        text += key + " / " + value + " \n";
    return text;
}
