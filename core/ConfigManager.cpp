/*
 * Fills the scene's tuning assets from the JSON settings when the holder wakes, and hands them out
 * by reference through static getters. The getters go through GetInstance, so a first call may
 * create the holder. The constructors and the destructor keep a count of live holders, which tells
 * GetInstance whether a search could find one.
 */
#include "core/ConfigManager.h"

#include <string>

#include "engine/io/Settings.h"
#include "engine/scene/GameObject.h"

namespace {

template <class T>
void ReadTuning(const std::string& assetName, T& asset) {
    const nlohmann::json& root = engine::io::Settings::Global().Json();
    const auto tuning = root.find("tuning");
    // Without a "tuning" object the asset keeps the values it already had.
    if (tuning == root.end() || !tuning->is_object()) return;
    const auto values = tuning->find(assetName);
    if (values == tuning->end()) return;
    // The overload is picked by the asset's type, so a new asset type needs its own from_json.
    from_json(*values, asset);
}

// Holders alive, in every world.
int gHolders = 0;

}  // namespace

ConfigManager::ConfigManager() {
    ++gHolders;
}

// A copy must be counted too, because its destructor will subtract one.
ConfigManager::ConfigManager(const ConfigManager& other) : cSingletonDestroyObject<ConfigManager>(other) {
    ++gHolders;
}

ConfigManager::~ConfigManager() {
    --gHolders;
}

ConfigManager* ConfigManager::GetInstance() {
    if (ConfigManager* alive = instance.get()) return alive;
    // A holder is alive but not registered, so the base lookup runs before a second one is made.
    if (gHolders > 0) return cSingletonDestroyObject<ConfigManager>::GetInstance();
    engine::GameObject* object = engine::GameObject::Create(engine::TypeNameOf<ConfigManager>());
    instance = object->AddComponent<ConfigManager>();
    return instance.get();
}

void ConfigManager::Awake() {
    cSingletonDestroyObject<ConfigManager>::Awake();
    ReadTuning("LemonCandyConfig", _lemon);
    ReadTuning("IngameConfig", _ingameConfig);
    ReadTuning("ButterflyCandyConfig", _butterfly);
    ReadTuning("BalloonCandyConfig", _balloon);
    ReadTuning("OctopusCandyConfig", _octopus);
    ReadTuning("NewSnowmanCandyConfig", _newSnowman);
}

LemonCandyConfig& ConfigManager::GetLemonConfig() {
    return GetInstance()->_lemon;
}

IngameConfig& ConfigManager::GetIngameConfig() {
    return GetInstance()->_ingameConfig;
}

ButterflyCandyConfig& ConfigManager::GetButterflyConfig() {
    return GetInstance()->_butterfly;
}

BalloonCandyConfig& ConfigManager::GetBalloonConfig() {
    return GetInstance()->_balloon;
}

OctopusCandyConfig& ConfigManager::GetOctopus() {
    return GetInstance()->_octopus;
}

NewSnowmanCandyConfig& ConfigManager::GetNewSnowman() {
    return GetInstance()->_newSnowman;
}
