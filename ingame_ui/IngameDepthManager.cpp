/*
 * Finds the in-game panels by object name and gives them fixed sorting orders on one shared layer.
 * Awake runs PanelSrotOrder, which first binds the panels and then writes the orders. A later call
 * keeps what is already bound, looks again for what is not, and writes the orders anew.
 */
#include "ingame_ui/IngameDepthManager.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "ingame_ui/IngameFrontLimitNode.h"
#include "ingame_ui/IngameFrontNode.h"

namespace {

using engine::GameObject;
using engine::ui::Panel;

// The layer the board's containers and the views draw on: the HUD and the ordered panels join it,
// so that their orders stack them over the board.
const std::string kLayer{Panel::kUiLayer};

// An object that already has a panel keeps that panel's layer; the layer is set just on a panel
// added here.
void Bind(engine::Ref<Panel>& field, GameObject* object, const std::string& layer) {
    if (field || !object) return;
    Panel* panel = object->GetComponent<Panel>();
    if (!panel) {
        panel = object->AddComponent<Panel>();
        panel->sortingLayerName = layer;
    }
    field = panel;
}

void Order(const engine::Ref<Panel>& field, int order) {
    if (Panel* panel = field.get()) panel->sortingOrder = order;
}

}  // namespace

IngameDepthManager* IngameDepthManager::GetInstance() {
    // An empty cache leads to a new search on each call, so a manager made after a failed lookup
    // is still found.
    if (IngameDepthManager* alive = instance.get()) return alive;
    engine::World* world = engine::World::CurrentOrNull();
    instance = world ? world->FindObjectOfType<IngameDepthManager>() : nullptr;
    return instance.get();
}

IngameDepthManager* IngameDepthManager::Create(GameObject* parent) {
    return GameObject::Create(kObjectName, parent)->AddComponent<IngameDepthManager>();
}

void IngameDepthManager::PanelSrotOrder() {
    instance = this;
    const engine::World& world = engine::World::Current();
    const std::string& layer = kLayer;
    if (GameObject* hud = world.FindObject(IngameFrontNode::kObjectName))
        for (Panel* panel : hud->GetComponentsInChildren<Panel>(true))
            panel->sortingLayerName = layer;
    // This panel is just looked up: it is neither added when missing nor given an order.
    if (!_ingame)
        if (GameObject* ingame = world.FindObject("Ingame")) _ingame = ingame->GetComponent<Panel>();
    GameObject* fake = world.FindObject("FakeCandys");
    Bind(_fakeCandy, fake, layer);
    // Both flying layers are searched under "FakeCandys", so without that object neither is bound.
    if (fake) {
        Bind(_flyCandy, fake->Find("FlyCandy"), layer);
        Bind(_destroyerCandy, fake->Find("DestroyerCandy"), layer);
    }
    Bind(_missionPanelNode, world.FindObject("MissionPanelNode"), layer);
    Bind(_gainScorePool, world.FindObject("GainScorePool"), layer);
    GameObject* limit = world.FindObject(IngameFrontLimitNode::kObjectName);
    Bind(_limitNode, limit, layer);
    Bind(_scoreProgress, world.FindObject("ScoreProgress"), layer);

    Order(_fakeCandy, kFakeCandyOrder);
    Order(_flyCandy, kFlyCandyOrder);
    Order(_destroyerCandy, kFlyCandyOrder);
    Order(_missionPanelNode, kMissionPanelOrder);
    Order(_gainScorePool, kMissionPanelOrder);
    Order(_limitNode, kLimitNodeOrder);
    if (IngameFrontLimitNode* counter = limit ? limit->GetComponent<IngameFrontLimitNode>() : nullptr)
        counter->SetPanelSrotOrder();
    // Written after the order above, so 110 is the value that stays.
    Order(_gainScorePool, kGainScorePoolOrder);
    Order(_scoreProgress, kScoreProgressOrder);
}
