#pragma once

namespace engine {
class GameObject;
}

// Registers the builders of the in-game popups (clear banner, continue offer, exit popup,
// booster use panel) with the view templates, unless a builder of that name is already there.
// Each view is a root with a panel and its view component.
void RegisterIngameViewTemplates();

// Builds the in-game popups under the scene's UI camera, inactive and with their view ids, as
// views placed in the scene: the view manager takes them into its cache when it sets the scene
// up, so they show by id without rows in the view-to-asset table.
void PlaceIngameViews(engine::GameObject* camera);
