#pragma once

#include <string>
#include <vector>

#include "content/ContentAsset.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine::ui {
class Sprite;
}

// The backdrop behind the board, from the background set of the stage's chapter: background
// number num draws set n = num + 1 (1 for -1) from the file "Ingame_bg_" + n in two digits, its
// top "_0", middle "_1", bottom "_3" and every table tile "_2". On champions-league stages the
// prefix is "Ingame_bg_E" and n is the league's theme-skin key read as a whole number (0 when
// it is not one), or 2 without a league skin: no server text reaches an asset name.
//
// Children (BuildTemplate): "Pos/Top", "Pos/Mid", "Pos/Bottom", "Pos/Table/TileBottom1"...,
// "GrassThicket".
class IngameBackGround : public engine::Component {
public:
    static constexpr int kTableTiles = 4;

    // Fills the backdrop's tree under (and on) the object that carries the stretched base.
    static IngameBackGround* BuildTemplate(engine::GameObject* object);
    // The backdrop set of background number num (see the class comment), and whether it is
    // the league's.
    static int SetNumber(int num, bool league);
    static std::string FileName(int num, bool league);

    void Awake() override;
    void Start() override { FitScreen(); }
    // Once: the top and bottom bands reach the screen's edges and every band spans its width
    // (IngameFrontAnchors.cpp).
    void FitScreen();
    void LoadBackGround(int num);
    ContentAssetPtr LoadSprite(const std::string& fileName, const std::string& spriteName);

    const std::string& fileName() const { return _fileName; }
    std::string topSprite() const;
    std::string midSprite() const;
    std::string bottomSprite() const;
    std::vector<std::string> tileSprites() const;

private:
    void Apply(engine::ui::Sprite* sprite, const std::string& file, const std::string& name);

    engine::Ref<engine::ui::Sprite> _spriteTop;
    engine::Ref<engine::ui::Sprite> _spriteMid;
    engine::Ref<engine::ui::Sprite> _spriteBottom;
    std::vector<engine::Ref<engine::ui::Sprite>> _lstBottom;
    engine::Ref<engine::GameObject> _trnGrassPos;
    std::string _fileName;
    bool _fitted = false;
};
