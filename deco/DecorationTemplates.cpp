/*
 * Registers a template for each decoration asset and one for the plate, so that these objects can
 * be created by name. RegisterTemplates walks the list from DecorationAssetNames and gives each
 * name a factory.
 */
#include <string>
#include <vector>

#include "content/ObjectTemplates.h"
#include "deco/DecorationIcon.h"
#include "deco/DecorationMap.h"
#include "deco/DecorationPlate.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"

namespace DecorationEntry {

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<std::string>& DecorationAssetNames() {
    // The island, the hold gesture's loading animation and every decoration of the sample table.
    static const std::vector<std::string> names{
        "World_0",          "world_loading",   "deco_bus_01",    "deco_bus_02",   "deco_bench_01",
        "deco_fence_white", "deco_tree_apple", "deco_fountain",  "deco_lamp_01",  "deco_flower_01",
        "deco_pond_01",     "deco_house_01",   "deco_tree_pine", "deco_windmill", "deco_balloon",
    };
    return names;
}

void RegisterTemplates() {
    for (const std::string& name : DecorationAssetNames()) {
        // Names already registered keep their template, which also lets this function run more
        // than once.
        if (ObjectTemplates::Has(name)) continue;
        // The name is captured by value because the factory outlives the loop variable.
        ObjectTemplates::Register(name, [name](engine::GameObject* parent) {
            engine::GameObject* object = engine::GameObject::Create(name, parent);
            object->AddComponent<engine::anim::SkeletonAnimation>(name);
            return object;
        });
    }
    if (!ObjectTemplates::Has(DecorationPlate::kTemplateName))
        ObjectTemplates::Register(DecorationPlate::kTemplateName, &DecorationPlate::BuildTemplate);
}

}  // namespace DecorationEntry
