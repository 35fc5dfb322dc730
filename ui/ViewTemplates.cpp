/*
 * Holds the map from asset name to builder function and turns a name into a finished object tree.
 * Every access goes through Registry, which adds the built-in builders on first use, so a later
 * Register under the same name replaces a built-in one.
 */
#include "ui/ViewTemplates.h"

#include <algorithm>
#include <map>

#include "engine/io/Log.h"
#include "ui/BuiltinViews.h"
#include "ui/ControlCaptions.h"
#include "ui/PopupViewTemplates.h"
#include "ui/UIPnlView.h"

namespace {

std::map<std::string, ViewTemplates::Builder, std::less<>>& Registry() {
    static std::map<std::string, ViewTemplates::Builder, std::less<>> registry;
    static const bool builtins = [] {
        // Writes to the map directly, because calling Register here would enter Registry again
        // while its static is still being initialized.
        const TemplateSink add = [&](std::string name, ViewTemplates::Builder builder) {
            registry[std::move(name)] = std::move(builder);
        };
        RegisterBuiltinViewTemplates(add);
        RegisterPopupViewTemplates(add);
        return true;
    }();
    (void)builtins;
    return registry;
}

}  // namespace

void ViewTemplates::Register(std::string assetName, Builder builder) {
    Registry()[std::move(assetName)] = std::move(builder);
}

bool ViewTemplates::Has(std::string_view assetName) {
    return Registry().find(assetName) != Registry().end();
}

engine::GameObject* ViewTemplates::Build(std::string_view assetName, engine::GameObject* parent) {
    auto& registry = Registry();
    auto it = registry.find(assetName);
    // An unknown name or an empty function returns null without a log line; only a builder that
    // ran and returned null is logged.
    if (it == registry.end() || !it->second) return nullptr;
    engine::GameObject* root = it->second(parent);
    if (!root) {
        engine::Log::Warning("view template '", assetName, "' made nothing");
        return nullptr;
    }
    ControlCaptions::Apply(assetName, root);
    // Binding comes last, when the children exist and the captions are applied. A root without a
    // UIPnlView is returned unbound.
    if (auto* view = root->GetComponent<UIPnlView>()) view->AutoSetting();
    return root;
}

std::vector<std::string> ViewTemplates::Names() {
    std::vector<std::string> names;
    for (const auto& [name, builder] : Registry())
        names.push_back(name);
    return names;
}

void ViewTemplates::Unregister(std::string_view assetName) {
    auto& registry = Registry();
    auto it = registry.find(assetName);
    if (it != registry.end()) registry.erase(it);
}
