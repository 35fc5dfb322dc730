#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"

// The view templates: each view (and each built-in piece of the view manager, such as the
// backdrop) is made by a code builder registered under its asset name. A builder creates the
// template's root object under the given parent, with the children, panels, widgets and the
// view component its view expects, and returns the root. Build runs the builder and then binds
// the root's view component to its parts (UIPnlView::AutoSetting), as a prepared asset would be.
class ViewTemplates {
public:
    using Builder = std::function<engine::GameObject*(engine::GameObject* parent)>;

    // Registers (or replaces) the builder of an asset name.
    static void Register(std::string assetName, Builder builder);
    static bool Has(std::string_view assetName);
    // Builds the template under parent; null for an unknown name or a builder that made nothing.
    static engine::GameObject* Build(std::string_view assetName, engine::GameObject* parent);
    // The registered names, sorted.
    static std::vector<std::string> Names();
    // Forgets one builder (tests).
    static void Unregister(std::string_view assetName);
};
