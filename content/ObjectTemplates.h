#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"

// The object templates (kinds Prefab and Decoration): each is a code builder registered under
// its asset name, as the view templates are. A builder makes the template's root under the given
// parent and returns it.
namespace ObjectTemplates {

using Builder = std::function<engine::GameObject*(engine::GameObject* parent)>;

void Register(std::string name, Builder builder);
bool Has(std::string_view name);
// Builds the template under parent; null for an unknown name or a builder that made nothing.
engine::GameObject* Build(std::string_view name, engine::GameObject* parent);
std::vector<std::string> Names();
void Unregister(std::string_view name);

}  // namespace ObjectTemplates
