/*
 * Holds one process-wide map from template name to builder, which registration fills and Build
 * looks up to make a template's root under a parent.
 */
#include "content/ObjectTemplates.h"

#include <map>

namespace ObjectTemplates {

namespace {

// Built on first use, so a registration that runs during another source file's static
// initialization still finds a constructed map.
std::map<std::string, Builder, std::less<>>& Builders() {
    static std::map<std::string, Builder, std::less<>> builders;
    return builders;
}

}  // namespace

void Register(std::string name, Builder builder) {
    Builders()[std::move(name)] = std::move(builder);
}

bool Has(std::string_view name) {
    return Builders().contains(name);
}

engine::GameObject* Build(std::string_view name, engine::GameObject* parent) {
    const auto it = Builders().find(name);
    // An empty builder is treated like an unknown name, since calling an empty std::function
    // throws.
    return it == Builders().end() || !it->second ? nullptr : it->second(parent);
}

std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& [name, builder] : Builders())
        names.push_back(name);
    return names;
}

void Unregister(std::string_view name) {
    if (const auto it = Builders().find(name); it != Builders().end()) Builders().erase(it);
}

}  // namespace ObjectTemplates
