#include "core/ObjPoolTemplates.h"

#include "board/IngameObjectFileName.h"
#include "board/IngameTileMap.h"
#include "content/ObjectTemplates.h"
#include "engine/scene/GameObject.h"
#include "fx/GainScoreLabel.h"
#include "fx/LineEffect.h"
#include "missions/BossFakeCandy.h"
#include "missions/MissionFakeCandy.h"
#include "pieces/ButterflyFakeCandy.h"
#include "pieces/FakeCandy.h"
#include "pieces/ForkBombFusion.h"
#include "pieces/IceSpineComponent.h"
#include "pieces/OctopusFakeCandy.h"
#include "pieces/PieceFactory.h"
#include "pieces/PopcornFakeCandy.h"
#include "pieces/PrezelSpineComponent.h"
#include "pieces/ShadowCandy.h"
#include "ui/ViewTemplates.h"

using Names = IngameObjectFileName;

const std::vector<std::string>& ObjPoolTemplates::PlaceholderNames() {
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference.
    static const std::vector<std::string> names = {
        Names::cCandyName_Ice,
        Names::cCandyName_Prezel,
    };
    return names;
}

void ObjPoolTemplates::RegisterPlaceholders() {
    PieceFactory::RegisterTemplates();
    for (const char* name : {Names::cShadowCandy, Names::cShadowNormal, Names::cShadowBird,
                             Names::cShadowBread, Names::cShadowPopcorn}) {
        if (ViewTemplates::Has(name)) continue;
        // The name is copied into a string the lambda owns, because the lambda runs long after
        // this loop's variable is gone.
        ViewTemplates::Register(name, [key = std::string(name)](engine::GameObject* parent) {
            engine::GameObject* shadow = ShadowCandy::MakeObject(key);
            if (shadow && parent) shadow->SetParent(parent, false);
            return shadow;
        });
    }
    // The braced list only deduces when all pairs have one type, so a copy added here needs a
    // MakeObject with the same signature as the others.
    const auto copies = {std::pair{Names::cMissionFakeCandy, &FakeCandy::MakeObject<MissionFakeCandy>},
                         std::pair{Names::cBossAttactFakeCandy, &FakeCandy::MakeObject<BossFakeCandy>},
                         std::pair{Names::cPopcornFakeCandy, &FakeCandy::MakeObject<PopcornFakeCandy>},
                         std::pair{Names::cOctopusFakeCandy, &FakeCandy::MakeObject<OctopusFakeCandy>},
                         std::pair{Names::cButterflyFakeCandy, &FakeCandy::MakeObject<ButterflyFakeCandy>}};
    for (const auto& copy : copies) {
        if (ViewTemplates::Has(copy.first)) continue;
        // Both the name and the function pointer are captured by value; the parent alone arrives
        // when the copy is made.
        ViewTemplates::Register(copy.first, [key = std::string(copy.first), make = copy.second](
                                                engine::GameObject* parent) { return make(key, parent); });
    }
    // The ice and pretzel layers drawn over pieces carry their overlay components.
    if (!ViewTemplates::Has(Names::cCandyName_Ice)) {
        // Create returns the component, while the registry needs the object that carries it, hence
        // the gameObject() call.
        ViewTemplates::Register(Names::cCandyName_Ice, [](engine::GameObject* parent) {
            return IceSpineComponent::Create(parent)->gameObject();
        });
    }
    if (!ViewTemplates::Has(Names::cCandyName_Prezel)) {
        ViewTemplates::Register(Names::cCandyName_Prezel, [](engine::GameObject* parent) {
            return PrezelSpineComponent::Create(parent)->gameObject();
        });
    }
    // The line sweep a balloon or a line special draws carries its effect component.
    if (!ViewTemplates::Has(Names::cLineEffect)) {
        ViewTemplates::Register(Names::cLineEffect, [](engine::GameObject* parent) {
            engine::GameObject* line = engine::GameObject::Create(Names::cLineEffect, parent);
            line->AddComponent<LineEffect>();
            return line;
        });
    }
    // The score that pops up where points were gained.
    if (!ViewTemplates::Has(Names::cGainScoreLabel))
        ViewTemplates::Register(Names::cGainScoreLabel, &GainScoreLabel::MakeObject);
    // A floor tile: a sprite sized to its cells.
    if (!ViewTemplates::Has(Names::cTileMap))
        ViewTemplates::Register(Names::cTileMap, &IngameTileMap::MakeObject);
    // The fork-and-bomb fusion's object.
    if (!ObjectTemplates::Has(ForkBombFusion::kTemplateName))
        ObjectTemplates::Register(ForkBombFusion::kTemplateName, &ForkBombFusion::BuildTemplate);
    // Runs last on purpose: a plain object registered earlier would make the Has checks above skip
    // the builder that adds the real component.
    for (const std::string& name : PlaceholderNames()) {
        if (ViewTemplates::Has(name)) continue;
        ViewTemplates::Register(
            name, [name](engine::GameObject* parent) { return engine::GameObject::Create(name, parent); });
    }
}
