#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/InputReceiver.h"

namespace engine::ui {

// A checkbox or, with a group id other than 0, a radio button: clicking it turns it on and
// every other toggle of the same group (in the same world) off. Clicking an active radio button
// again leaves it on unless optionCanBeNone. The check mark object is shown while on.
class Toggle : public CloneableComponent<Toggle>, public InputReceiver {
public:
    int group = 0;
    bool optionCanBeNone = false;
    Ref<GameObject> activeObject;  // shown while on
    // Called with the new value whenever it changes.
    std::vector<std::function<void(bool)>> onChange;

    bool value() const { return value_; }
    // Sets the value; with notify the change callbacks run (only when it changes).
    void Set(bool value, bool notify = true);
    // The toggle that is on in a group, or null.
    static Toggle* GetActiveToggle(int group);

    void OnEnable() override;
    void OnClick() override;
    void RemapReferences(const CloneMap& map) override { activeObject = map.Remap(activeObject); }

private:
    bool value_ = false;
};

}  // namespace engine::ui
