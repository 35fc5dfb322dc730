#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "ui/PopupData.h"
#include "ui/UIPnlView.h"

// The base of the views that the popup queue fills with a record. A view reports the pressed
// result on its record and asks the view manager to hide it; a hide for any other reason (the
// back key, a hide from code) reports "CLOSE".
class PopupView : public UIPnlView {
public:
    // Takes the record to show; derived views call the base first, then fill their parts.
    virtual void SetData(const std::shared_ptr<PopupData>& record);
    // Whether the view shows this record now.
    bool Displays(const PopupData* record) const;
    std::shared_ptr<PopupData> record() const { return _record.lock(); }

    // Reports the result and asks the view manager to hide the view (it hides only the top view).
    void Close(std::string_view result);

    void Show(const VIEW_OPTIONS& showOptions) override;
    void Hide() override;

protected:
    // The component T on the object at `path` below the view (null when either is missing).
    template <class T>
    engine::Ref<T> Part(const char* path) const {
        engine::GameObject* object = gameObject()->Find(path);
        return engine::Ref<T>(object ? object->GetComponent<T>() : nullptr);
    }
    // Makes a click on the button close the view with `result` (nothing without a button).
    void CloseOnClick(engine::ui::Button* button, std::string_view result);

    std::weak_ptr<PopupData> _record;
    std::string _result;
};
