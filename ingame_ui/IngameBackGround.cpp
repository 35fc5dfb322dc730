#include "ingame_ui/IngameBackGround.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Sprite.h"

void IngameBackGround::LoadBackGround(int backgroundId) {
    _backgroundId = backgroundId;
    _spriteName = (leagueMode ? "ingame_bg_league_" : "ingame_bg_") + std::to_string(backgroundId);
    if (engine::ui::Sprite* sprite = GetComponent<engine::ui::Sprite>()) sprite->spriteName = _spriteName;
}
