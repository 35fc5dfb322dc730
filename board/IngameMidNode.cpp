/*
 * Builds the object tree of one phase and binds to it. BuildTemplate makes the named children,
 * Awake finds them again by the same names, and the getters give out what was found or null. The
 * board data is not held here: size and clearing go through StageManager by phase index, so
 * SetPhaseIndex must have run before either refers to the right phase.
 */
#include "board/IngameMidNode.h"

#include "board/PhaseState.h"
#include "board/StageManager.h"

namespace {

constexpr const char* kBackTileContainer = "BackTileContainer";
constexpr const char* kCandyContainer = "CandyContainer";
constexpr const char* kCandyAnimation = "CandyAnimation";
constexpr const char* kWormholePanel = "WormholePanel";
constexpr const char* kBlockNests = "BlockNests";

// The panel on the named child; null when the child or its panel is missing.
engine::ui::Panel* ChildPanel(const engine::GameObject* node, const char* name) {
    engine::GameObject* child = node->Find(name);
    return child ? child->GetComponent<engine::ui::Panel>() : nullptr;
}

}  // namespace

IngameMidNode* IngameMidNode::BuildTemplate(engine::GameObject* parent, std::string name) {
    engine::GameObject* node = engine::GameObject::Create(std::move(name), parent);
    // Depths keep the tiles under the pieces and the wormholes over them.
    const struct {
        const char* name;
        int depth;
    } panels[] = {{kBackTileContainer, 1}, {kCandyContainer, 2}, {kCandyAnimation, 3}, {kWormholePanel, 4}};
    for (const auto& panel : panels) {
        engine::GameObject* child = engine::GameObject::Create(panel.name, node);
        child->AddComponent<engine::ui::Panel>()->depth = panel.depth;
    }
    engine::GameObject* nests = engine::GameObject::Create(kBlockNests, node);
    nests->SetActive(false);
    engine::GameObject::Create("StartWormhole", node);
    // Added after the children exist, because Awake looks them up by name and keeps null for one
    // it does not find.
    return node->AddComponent<IngameMidNode>();
}

void IngameMidNode::Awake() {
    engine::GameObject* node = gameObject();
    _panelBackTileContainer = ChildPanel(node, kBackTileContainer);
    _panelCandyContainer = ChildPanel(node, kCandyContainer);
    _panelAnimationContainer = ChildPanel(node, kCandyAnimation);
    _panelWormhole = ChildPanel(node, kWormholePanel);
    _blockNest = node->Find(kBlockNests);
    _trmStartWormhole = node->Find("StartWormhole");
    if (engine::ui::Panel* animation = _panelAnimationContainer.get())
        animation->sortingOrder = kAnimationSortingOrder;
}

engine::GameObject* IngameMidNode::GetCandyContainer() {
    // A miss is not final: while the reference is empty, the lookup repeats on the next call.
    if (!_candyContainer) _candyContainer = gameObject()->Find(kCandyContainer);
    return _candyContainer.get();
}

engine::GameObject* IngameMidNode::GetBackTileContainer() const {
    engine::ui::Panel* panel = _panelBackTileContainer.get();
    return panel ? panel->gameObject() : nullptr;
}

engine::GameObject* IngameMidNode::GetAnimationPanel() const {
    engine::ui::Panel* panel = _panelAnimationContainer.get();
    return panel ? panel->gameObject() : nullptr;
}

void IngameMidNode::ShowBlockNestPanel() {
    if (engine::GameObject* nests = _blockNest.get()) nests->SetActive(true);
}

// Rows run along x and columns along y, so with cells of 66 by 70 a phase of 9 rows and 12 columns
// measures 594 by 840. The zero result lets a caller lay out a missing phase as an empty
// container.
engine::Vector3 IngameMidNode::GetMidNodeSize() const {
    StageManager* manager = StageManager::PeekInstance();
    const PhaseState* phase = manager ? manager->GetPhaseState(_phaseIndex) : nullptr;
    if (!phase) return engine::Vector3::Zero();
    return {phase->GetCandyRowCount() * PhaseState::kCellWidth,
            phase->GetCandyColumnCount() * PhaseState::kCellHeight, 0.0f};
}

// Clears the board state behind the node; the node and its children stay in the scene.
void IngameMidNode::DataClear() {
    StageManager* manager = StageManager::PeekInstance();
    if (PhaseState* phase = manager ? manager->GetPhaseState(_phaseIndex) : nullptr) phase->Clear();
}

bool IngameMidNode::CheckEartquake() const {
    StageManager* manager = StageManager::PeekInstance();
    return manager && manager->GetStageInfo().GetGameMode() == GameMode::GAMEMODE_EARTHQUAKE;
}
