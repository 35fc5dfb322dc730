#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "engine/scene/Object.h"
#include "engine/ui/Panel.h"

// The scene node of one phase of the stage: a container with panels for the floor tiles
// ("BackTileContainer"), the pieces ("CandyContainer"), the animations over them
// ("CandyAnimation", sorting order 60) and the wormhole marks ("WormholePanel"), and a holder of
// the rescue nests ("BlockNests", inactive until the phase has one). Cell (row, column) has its
// centre at (row × 66 + 33, column × 70 + 35) in the candy container, which sits at the node's
// origin without scale, so touch positions read in the node's space name the same cells.
//
// The in-game scene makes one node per phase from the template "IngameMidNode" (BuildTemplate)
// and the stage controller hands each to its phase's live board.
class IngameMidNode : public engine::Component {
public:
    // The template's name.
    static constexpr const char* kTemplateName = "IngameMidNode";
    // Makes the node template's tree under parent: the object named name with its five children
    // and their panels, and the IngameMidNode component (whose Awake binds them).
    static IngameMidNode* BuildTemplate(engine::GameObject* parent, std::string name = kTemplateName);

    // Finds the panels of the children and the nest holder; sets the animation panel's order.
    void Awake() override;

    void SetPhaseIndex(int phaseIndex) { _phaseIndex = phaseIndex; }
    int GetPhaseIndex() const { return _phaseIndex; }

    // The child "CandyContainer": looked up by name while not yet found, then kept; null while
    // the child is missing.
    engine::GameObject* GetCandyContainer();
    // The object of the back-tile panel; null without it.
    engine::GameObject* GetBackTileContainer() const;
    // The object of the animation panel; null without it.
    engine::GameObject* GetAnimationPanel() const;
    engine::GameObject* GetBlockNestTran() const { return _blockNest.get(); }
    // Activates the rescue-nest holder.
    void ShowBlockNestPanel();
    engine::ui::Panel* GetBackTilePanel() const { return _panelBackTileContainer.get(); }
    engine::ui::Panel* GetCandyPanel() const { return _panelCandyContainer.get(); }
    engine::ui::Panel* GetAnimationContainerPanel() const { return _panelAnimationContainer.get(); }
    engine::ui::Panel* GetWormholePanel() const { return _panelWormhole.get(); }

    // (rows × 66, columns × 70, 0) of this node's phase; the zero vector without that phase.
    engine::Vector3 GetMidNodeSize() const;
    // Empties this node's phase board; nothing without that phase.
    void DataClear();
    // The stage is an earthquake stage.
    bool CheckEartquake() const;

    // The animation panel's sorting order.
    static constexpr int kAnimationSortingOrder = 60;

private:
    int _phaseIndex = 0;
    engine::Ref<engine::GameObject> _candyContainer;
    engine::Ref<engine::GameObject> _trmStartWormhole;
    engine::Ref<engine::ui::Panel> _panelBackTileContainer;
    engine::Ref<engine::ui::Panel> _panelCandyContainer;
    engine::Ref<engine::ui::Panel> _panelAnimationContainer;
    engine::Ref<engine::ui::Panel> _panelWormhole;
    engine::Ref<engine::GameObject> _blockNest;
};
