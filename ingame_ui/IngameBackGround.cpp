/*
 * Builds the backdrop as a tree of named sprites and dresses it in one numbered background set.
 * BuildTemplate makes the tree, Awake finds its parts again by path, and LoadBackGround turns a
 * background number into a file name and gives the bands and table tiles their own suffixes of
 * that name. LoadBackGround works on the parts Awake has found, so it has to run after Awake; a
 * missing part is skipped. The name getters read back what the sprites carry at that moment.
 */
#include "ingame_ui/IngameBackGround.h"

#include <cstdio>
#include <limits>

#include "content/ResourceLoaderManager.h"
#include "core/LocalData.h"
#include "engine/io/CommandLine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Sprite.h"
#include "events/EventSkinData.h"
#include "ingame_ui/IngameFrontNode.h"

namespace {

using engine::GameObject;

constexpr const char* kPrefix = "Ingame_bg_";
constexpr const char* kLeaguePrefix = "Ingame_bg_E";
// The league's set without a theme skin.
constexpr int kLeagueDefaultSet = 2;

engine::ui::Sprite* Part(GameObject* parent, const char* name, engine::Vector3 position, int width,
                         int height, int depth) {
    GameObject* object = GameObject::Create(name, parent);
    object->SetLocalPosition(position);
    auto* sprite = object->AddComponent<engine::ui::Sprite>();
    sprite->SetDimensions(width, height);
    sprite->depth = depth;
    return sprite;
}

// Pads to at least two digits: 5 gives "05", while 123 stays "123".
std::string TwoDigits(int number) {
    char text[16];
    std::snprintf(text, sizeof(text), "%02d", number);
    return text;
}

}  // namespace

IngameBackGround* IngameBackGround::BuildTemplate(GameObject* object) {
    GameObject* pos = GameObject::Create("Pos", object);
    Part(pos, "Top", {0.0f, 420.0f, 0.0f}, 640, 300, 1);
    Part(pos, "Mid", {0.0f, 0.0f, 0.0f}, 640, 540, 1);
    Part(pos, "Bottom", {0.0f, -470.0f, 0.0f}, 640, 200, 1);
    GameObject* table = GameObject::Create("Table", pos);
    // The tile centres step by the tile width, -240, -80, 80 and 240, so the four tiles cover x
    // from -320 to 320, the full 640 of the bands.
    for (int tile = 1; tile <= kTableTiles; ++tile)
        Part(table, ("TileBottom" + std::to_string(tile)).c_str(),
             {-240.0f + 160.0f * static_cast<float>(tile - 1), -400.0f, 0.0f}, 160, 40, 2);
    GameObject::Create("GrassThicket", object);
    // Added last, so that the children exist by the time Awake looks them up.
    return object->AddComponent<IngameBackGround>();
}

// Off the league -1 and 0 both give set 1, and 4 gives 5. The league ignores num.
int IngameBackGround::SetNumber(int num, bool league) {
    if (!league) return num == -1 ? 1 : num + 1;
    const EventSkinData* skin = LocalData::eventSkinData.get();
    if (!skin || !skin->isSkinEventChams()) return kLeagueDefaultSet;
    // The server's key as a whole number; anything else draws set 0.
    const std::optional<int64_t> key = engine::io::ParseInt64(skin->GetChamsKey());
    // The range is checked before the cast, so a negative key or one too large for an int also
    // gives 0 and not a wrapped number.
    return key && *key >= 0 && *key <= std::numeric_limits<int>::max() ? static_cast<int>(*key) : 0;
}

std::string IngameBackGround::FileName(int num, bool league) {
    return (league ? kLeaguePrefix : kPrefix) + TwoDigits(SetNumber(num, league));
}

void IngameBackGround::Awake() {
    GameObject* root = gameObject();
    auto sprite = [root](const char* path) -> engine::ui::Sprite* {
        GameObject* object = root->Find(path);
        return object ? object->GetComponent<engine::ui::Sprite>() : nullptr;
    };
    _spriteTop = sprite("Pos/Top");
    _spriteMid = sprite("Pos/Mid");
    _spriteBottom = sprite("Pos/Bottom");
    _lstBottom.clear();
    if (GameObject* table = root->Find("Pos/Table")) {
        for (size_t i = 1; i <= table->childCount(); ++i) {
            // Tiles are numbered from 1 without gaps: the first missing number ends the list, and
            // a tile after a gap is left undressed.
            GameObject* tile = table->Find("TileBottom" + std::to_string(i));
            if (!tile) break;
            _lstBottom.emplace_back(tile->GetComponent<engine::ui::Sprite>());
        }
    }
    _trnGrassPos = root->Find("GrassThicket");
}

ContentAssetPtr IngameBackGround::LoadSprite(const std::string& fileName, const std::string& spriteName) {
    ResourceLoaderManager* loader = ResourceLoaderManager::PeekInstance();
    return loader ? loader->LoadSprite(fileName, spriteName) : nullptr;
}

void IngameBackGround::Apply(engine::ui::Sprite* sprite, const std::string& file, const std::string& name) {
    if (!sprite) return;
    LoadSprite(file, name);
    // The sprite is drawn by its names (its art, or the window's named placeholder).
    sprite->atlas = file;
    sprite->spriteName = name;
}

// Background 4 off the league gives the file "Ingame_bg_05", with "Ingame_bg_05_0" on top and
// "Ingame_bg_05_2" on the tiles.
void IngameBackGround::LoadBackGround(int num) {
    _fileName = FileName(num, IngameFrontNode::IsChampionsIngameMode());
    Apply(_spriteTop.get(), _fileName, _fileName + "_0");
    Apply(_spriteMid.get(), _fileName, _fileName + "_1");
    Apply(_spriteBottom.get(), _fileName, _fileName + "_3");
    for (const engine::Ref<engine::ui::Sprite>& tile : _lstBottom)
        Apply(tile.get(), _fileName, _fileName + "_2");
}

std::string IngameBackGround::topSprite() const {
    return _spriteTop ? _spriteTop->spriteName : std::string();
}
std::string IngameBackGround::midSprite() const {
    return _spriteMid ? _spriteMid->spriteName : std::string();
}
std::string IngameBackGround::bottomSprite() const {
    return _spriteBottom ? _spriteBottom->spriteName : std::string();
}
// One entry per tile found, in table order; a tile without a sprite gives an empty string, so the
// indices still match.
std::vector<std::string> IngameBackGround::tileSprites() const {
    std::vector<std::string> names;
    for (const engine::Ref<engine::ui::Sprite>& tile : _lstBottom)
        names.push_back(tile ? tile->spriteName : std::string());
    return names;
}
