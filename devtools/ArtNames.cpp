/*
 * Lists the names of the pictures, skeletons and effects the game can ask for, and tells which of
 * them a given set lacks. Each collector adds names to one shared NameList: some compute them from
 * number ranges and tables, others build real objects in a temporary world and read the names off
 * their components. All runs the collectors in a fixed order, which matters because the first one
 * to add a name decides the origin reported for it. Missing then filters that list.
 */
#include "devtools/ArtNames.h"

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/AppTemplates.h"
#include "app/ConnectScene.h"
#include "board/IngameMidNode.h"
#include "board/StageInfo.h"
#include "content/ContentTemplates.h"
#include "content/ObjectTemplates.h"
#include "core/ObjPoolTemplates.h"
#include "core/Util.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/io/AssetKey.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Tile.h"
#include "fx/EffectType.h"
#include "ingame_ui/CatNode.h"
#include "ingame_ui/IngameFrontNode.h"
#include "ingame_ui/IngameViewTemplates.h"
#include "pieces/Candy.h"
#include "pieces/CandyTileLook.h"
#include "pieces/ColorCandy.h"
#include "pieces/MissionKey.h"
#include "pieces/PieceFactory.h"
#include "social/ProfilePopup.h"
#include "ui/ImageNameData.h"
#include "ui/ViewTemplates.h"
#include "worldmap/StageProfile.h"
#include "worldmap/WorldMapSetting.h"
#include "worldmap/WorldMapSettingJson.h"
#include "worldmap/WorldMapUtil.h"

namespace ArtNames {

namespace {

// The atlas of the stage nodes' pictures.
constexpr const char* kStageAtlas = "lobby_bg_stage";

// Gathers names without duplicates. The same name in two atlases counts as two entries.
class NameList {
public:
    // `origin` tells where the name was found; `of` names the piece that a layer picture or goal
    // icon belongs to and is empty otherwise.
    void Add(const std::string& name, const std::string& atlas, const std::string& origin,
             const std::string& of = {}) {
        // Components often have no art set, so empty names are normal here and are dropped, as are
        // texts that cannot be asset keys.
        if (name.empty() || !engine::io::IsAssetKey(name, /*allowSpaces=*/true)) return;
        // try_emplace leaves an existing entry alone, so the first origin stays.
        names_.try_emplace({name, atlas}, std::pair{origin, of});
        // A sprite shown switched off is also shown switched on.
        static constexpr std::pair<std::string_view, std::string_view> kTwins[] = {{"_disable", "_enable"},
                                                                                   {"_off", "_on"}};
        // "bell_off" also adds "bell_on" in the same atlas and with the same origin. This goes one
        // way only: "bell_on" adds nothing more. A name that consists of the suffix alone has no
        // twin.
        for (const auto& [off, on] : kTwins)
            if (name.size() > off.size() && name.compare(name.size() - off.size(), off.size(), off) == 0)
                names_.try_emplace({name.substr(0, name.size() - off.size()) + std::string(on), atlas},
                                   std::pair{origin, of});
    }
    // The map is already ordered by name and then atlas, so no sorting is needed and the output is
    // the same from run to run.
    std::vector<Name> Sorted() const {
        std::vector<Name> out;
        for (const auto& [key, value] : names_)
            out.push_back({key.first, key.second, value.first, value.second});
        return out;
    }

private:
    // Name and atlas to origin and `of`.
    std::map<std::pair<std::string, std::string>, std::pair<std::string, std::string>> names_;
};

// What one built object tree draws: its sprites (with the sprites its buttons switch to), textures,
// tiles' art, skeletons and effect objects.
void Walk(const engine::GameObject* object, const std::string& origin, NameList& out) {
    // The builders may return null, which adds nothing.
    if (!object) return;
    for (const auto& component : object->components()) {
        engine::Component* c = component.get();
        if (auto* sprite = dynamic_cast<engine::ui::Sprite*>(c)) {
            out.Add(sprite->spriteName, sprite->atlas, origin);
        } else if (auto* texture = dynamic_cast<engine::ui::Texture*>(c)) {
            out.Add(texture->textureName, "", origin);
        } else if (auto* tile = dynamic_cast<engine::ui::Tile*>(c)) {
            out.Add(tile->artName, "", origin);
        } else if (auto* skeleton = dynamic_cast<engine::anim::SkeletonAnimation*>(c)) {
            out.Add(skeleton->skeletonDataAsset, "", origin);
        } else if (dynamic_cast<engine::anim::ParticleSystem*>(c)) {
            // A particle system carries no art name of its own here, so the name of its object
            // stands for the effect.
            out.Add(object->name(), "", origin);
        }
        // Tested apart from the chain above. A button's state sprites have no atlas of their own,
        // so they take that of the Sprite on the same object, or none without one. Sprites for
        // states never entered during the walk are found this way too.
        if (auto* button = dynamic_cast<engine::ui::Button*>(c)) {
            const auto* sprite = object->GetComponent<engine::ui::Sprite>();
            const std::string atlas = sprite ? sprite->atlas : std::string();
            for (const std::string* name :
                 {&button->normalSprite, &button->pressedSprite, &button->disabledSprite})
                out.Add(*name, atlas, origin);
        }
    }
    for (size_t i = 0; i < object->childCount(); ++i)
        Walk(object->GetChild(i), origin, out);
}

// Builds every registered template once under a scratch root and walks what it made. A builder
// that throws is logged and skipped: the list is for the art, not a test of the builders.
void AddTemplates(NameList& out) {
    // Registration has to come first, because the loops below see only the names registered by
    // then.
    ContentTemplates::Register();
    RegisterAppTemplates();
    RegisterIngameViewTemplates();
    ConnectScene::RegisterTemplates();
    ObjPoolTemplates::RegisterPlaceholders();
    engine::World world;
    engine::GameObject* root = engine::GameObject::Create("ArtNames");
    // Runs one builder and walks its result under the origin "template " plus the name. The catch
    // is inside, so one failing template costs only its own names and the rest are still built.
    const auto build = [&](const std::string& name, auto&& builder) {
        try {
            engine::GameObject* made = builder(name, root);
            Walk(made, "template " + name, out);
        } catch (const std::exception& e) {
            engine::Log::Warning("art names: the template ", name, " could not be built: ", e.what());
        }
    };
    for (const std::string& name : ViewTemplates::Names())
        build(name, [](const std::string& n, engine::GameObject* parent) {
            return ViewTemplates::Build(n, parent);
        });
    // Has to run before ObjectTemplates::Names() is read below, or the marker would be absent from
    // that loop.
    StageProfile::EnsureTemplate();  // registered when a map first makes a marker
    for (const std::string& name : ObjectTemplates::Names())
        build(name, [](const std::string& n, engine::GameObject* parent) {
            return ObjectTemplates::Build(n, parent);
        });
    // The in-game scene's own parts: the HUD, the board's frame and the cat's node.
    build("IngameFrontNode", [](const std::string&, engine::GameObject* parent) {
        auto* node = IngameFrontNode::BuildTemplate(parent);
        return node ? node->gameObject() : nullptr;
    });
    build("IngameMidNode", [](const std::string&, engine::GameObject* parent) {
        auto* node = IngameMidNode::BuildTemplate(parent);
        return node ? node->gameObject() : nullptr;
    });
    build("CatNode", [](const std::string&, engine::GameObject* parent) {
        auto* node = CatNode::BuildTemplate(parent);
        return node ? node->gameObject() : nullptr;
    });
    engine::Destroy(root);
    world.Step();
}

// Every piece the factory makes, in every colour its kind carries, and the goal icons that
// count it (lit and failed).
void AddPieces(NameList& out) {
    // Counts through raw key numbers, where a coloured kind takes up its own number and those
    // after it. Numbers that convert back to another kind are colour variants and are skipped
    // here, as they are reached from their base kind.
    for (int kind = 1; kind <= PieceFactory::kHighestKind; ++kind) {
        const auto type = static_cast<CandyType>(kind);
        if (!PieceFactory::IsPlaceableKind(type) || MissionKey::ConvertCandyType(kind) != type) continue;
        // When the next number still converts to this kind, the kind has colours: kind k then
        // gives the seven keys k to k + 6. Otherwise only k itself is used.
        const bool coloured = MissionKey::ConvertCandyType(kind + 1) == type;
        for (int colour = 0; colour <= (coloured ? 6 : 0); ++colour) {
            const int key = kind + colour;
            const std::string piece = Candy::MakeSpriteName(key);
            out.Add(piece, "", "piece");
            // A layered blocker's picture at each of its levels.
            const CandyTileLook::LayerLevels levels = CandyTileLook::LayerLevelsOf(type);
            // Adds nothing when the first level is above the last. Each layer picture carries the
            // piece's name as `of`, so it can be traced back to the piece it covers.
            for (int level = levels.first; level <= levels.last; ++level)
                out.Add(CandyTileLook::LayerArtName(piece, level), "", "piece layers", piece);
            out.Add(Candy::GetMissionIconSpriteName(key), "", "goal icon", piece);
            out.Add(Candy::GetMissionFailedIconSpriteName(key), "", "failed goal icon", piece);
        }
    }
    // Six colours with five marks each give 30 names. Those already added by the loop above are
    // ignored.
    for (int colour = 1; colour <= 6; ++colour)
        for (int mark = 0; mark <= 4; ++mark)
            out.Add(ColorCandy::MakeColorSpriteName(static_cast<ColorType>(colour),
                                                    static_cast<SumCandyType>(mark)),
                    "", "piece");
}

// The board's edge tiles (one bit a side), corners and backdrop, and the stage backgrounds.
void AddBoard(NameList& out) {
    // Starts at 1, so there is no tile without an edge.
    for (int bits = 1; bits < 16; ++bits) {
        std::string name = "tile_";
        // The highest bit is written first: 5 gives "tile_0101" and 8 gives "tile_1000".
        for (int side = 3; side >= 0; --side)
            name += (bits >> side) & 1 ? '1' : '0';
        out.Add(name, "IngameTile", "board");
    }
    for (int corner = 1; corner <= 4; ++corner)
        out.Add("tile_corner_" + std::to_string(corner), "IngameTile", "board");
    out.Add("tile_back", "IngameTile", "board");
    // Each set is an atlas of its own with four parts, 20 names in all: part 3 of set 2 is
    // "Ingame_bg_02_3" in "Ingame_bg_02". The fixed "0" in the name suits single-digit sets only.
    for (int set = 1; set <= 5; ++set)
        for (int part = 0; part <= 3; ++part) {
            const std::string atlas = "Ingame_bg_0" + std::to_string(set);
            out.Add(atlas + "_" + std::to_string(part), atlas, "stage background");
        }
}

void AddEffects(NameList& out) {
    // Leaves out the enum's value 0. Going through the whole enum also lists effects that no
    // template contains.
    for (int i = 1; i < kEffectTypeCount; ++i)
        out.Add(std::string(EffectTypeName(static_cast<EffectType>(i))), "", "effect");
}

// Pictures set by code at run time: the guest pictures a marker, a ranking row or the profile
// choice shows, and the profile choice's large preview.
void AddGuestPictures(NameList& out) {
    for (int i = 0; i < ProfilePopup::kGuestCount; ++i) {
        const std::string picture = Util::GetGuestPicture(i);
        out.Add(picture, StageProfile::kGuestAtlas, "guest picture");
        // The preview takes its number from the last two characters of the picture's name: one
        // ending in "07" gives "profile_img_07". The name must have at least two characters, or
        // substr would throw.
        out.Add("profile_img_" + picture.substr(picture.size() - 2), "Popup", "guest picture");
    }
}

// The names the world map makes from its layout's numbers (WorldMapUtil's rules): each chapter's
// ground, its stage nodes' bodies (the head stage's too), mode marks and number digits, and the
// head stage's own mode marks.
void AddWorldMap(NameList& out) {
    const auto text = engine::io::ReadFile(engine::io::Folders::PackagedPath() / "UIPrefab" / "Lobby" /
                                           "LocalWorldMapSetting.json");
    // Without a readable layout the world map adds no names and the other collectors still count.
    if (!text) return;
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded()) return;
    engine::World world;
    engine::GameObject* object = engine::GameObject::Create("ArtNamesWorldMap");
    auto* setting = object->AddComponent<WorldMapSetting>();
    if (!WorldMapSettingJson::Read(json, *setting)) {
        std::vector<const ChapterData*> chapters;
        // The normal and the champions chapters are kept in separate lists; both are gathered so
        // that one loop can name their art.
        for (int i = 0; i < setting->GetChapterCount_Editor(); ++i)
            chapters.push_back(setting->GetChapterData_Editor(i));
        for (int i = 0; i < setting->GetChapterCount_Champions(); ++i)
            chapters.push_back(setting->GetChapterData_Champions(i));
        for (const ChapterData* chapter : chapters) {
            if (!chapter) continue;
            const std::string origin = "world map";
            // A chapter on the league ground adds no ground sprite, but its stage nodes are still
            // named below.
            if (chapter->groundId != WorldMapUtil::kLeagueGroundId) {
                const WorldMapSpriteInfo ground = WorldMapUtil::GetGroundSpriteInfo(chapter->groundId);
                out.Add(ground.spriteName, ground.assetName, origin);
            }
            for (const bool head : {false, true})
                out.Add(WorldMapUtil::GetStageIconBodySpriteName(chapter->stageIconId, head), kStageAtlas,
                        origin);
            for (const GameMode mode : {GameMode::GAMEMODE_NORMAL, GameMode::GAMEMODE_EARTHQUAKE,
                                        GameMode::GAMEMODE_BALANCE, GameMode::GAMEMODE_KILLGUARDIAN}) {
                out.Add(WorldMapUtil::GetStageIconModeSpriteName(chapter->stageIconId, mode), kStageAtlas,
                        origin);
                // These two names depend on the mode alone, so every chapter after the first only
                // repeats them, and the list drops the repeats.
                out.Add(WorldMapUtil::GetStageIconModeMeSpriteName(mode), kStageAtlas, origin);
                out.Add(WorldMapUtil::GetStageIconModeMeBgSpriteName(mode), kStageAtlas, origin);
            }
            // Ten digits for each number style: style 3 with digit 7 gives "stagenumber3_7".
            for (int digit = 0; digit <= 9; ++digit)
                out.Add("stagenumber" + std::to_string(chapter->stageNumberId) + "_" + std::to_string(digit),
                        kStageAtlas, origin);
        }
    }
    // The chapter pointers were obtained from the component on this object, so it may go only
    // after the loop. It stands outside the condition so that it also runs when the chapters were
    // not read.
    engine::DestroyImmediate(object);
}

// The item icons that item rows and reward cells set by the item's code.
void AddItemIcons(NameList& out) {
    for (const std::string& sprite : ImageNameData::IconSprites())
        out.Add(sprite, "", "item icon");
}

// The skeletons of the animation timing table.
void AddSkeletons(NameList& out) {
    const auto text = engine::io::ReadFile(engine::io::Folders::PackagedPath() / "anim" / "animations.json");
    if (!text) return;
    const nlohmann::json table = nlohmann::json::parse(*text, nullptr, false);
    // Also covers text that failed to parse, which gives a value that is not an object.
    if (!table.is_object()) return;
    // The keys of the table are the skeleton names, except "default", which is not listed as a
    // skeleton.
    for (const auto& [name, entry] : table.items())
        if (name != "default" && entry.is_object()) out.Add(name, "", "skeleton");
}

}  // namespace

// The templates come last, so a picture that is also found by a more specific collector keeps that
// origin, such as "piece", instead of the template that happens to show it.
std::vector<Name> All() {
    NameList out;
    AddPieces(out);
    AddBoard(out);
    AddEffects(out);
    AddSkeletons(out);
    AddGuestPictures(out);
    AddItemIcons(out);
    AddWorldMap(out);
    AddTemplates(out);
    return out.Sorted();
}

// Keeps the order of All. Each call builds the whole list again, templates included, so it is
// costly to repeat.
std::vector<Name> Missing(const std::set<std::string>& drawn) {
    std::vector<Name> missing;
    for (const Name& name : All()) {
        // A match on the bare name is enough, whichever atlas the entry asks for.
        if (drawn.count(name.name)) continue;
        // Art may also be listed with its atlas in front: "tile_back" in "IngameTile" counts as
        // drawn when the set holds "IngameTile_tile_back".
        if (!name.atlas.empty() && drawn.count(name.atlas + "_" + name.name)) continue;
        missing.push_back(name);
    }
    return missing;
}

}  // namespace ArtNames
