#pragma once

#include <string>

#include "engine/scene/Component.h"

// The in-game backdrop behind the board: one picture per backdrop id ("ingame_bg_<id>", or the
// league variant "ingame_bg_league_<id>" in champions-league mode), drawn by the sprite on the
// same object when there is one.
class IngameBackGround : public engine::Component {
public:
    void LoadBackGround(int backgroundId);
    int backgroundId() const { return _backgroundId; }
    const std::string& spriteName() const { return _spriteName; }
    // Champions-league stages take the league variant.
    bool leagueMode = false;

private:
    int _backgroundId = -1;
    std::string _spriteName;
};
