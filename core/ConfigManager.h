#pragma once

#include "core/TuningAssets.h"
#include "core/cSingletonDestroyObject.h"

// The scene's holder of the tuning assets. Each asset starts at its defaults; when the settings
// hold an object under "tuning.<asset type>" (for example "tuning.IngameConfig"), its keys replace
// the defaults when the holder wakes.
class ConfigManager : public cSingletonDestroyObject<ConfigManager> {
public:
    ConfigManager();
    ConfigManager(const ConfigManager& other);
    ~ConfigManager() override;

    // The registered holder, else one found in the scenes, else a new one. While no holder
    // exists at all the new one is made without walking the scenes for one.
    static ConfigManager* GetInstance();

    void Awake() override;

    // The scene's holder's assets (a holder is made when the scene has none).
    static LemonCandyConfig& GetLemonConfig();
    static IngameConfig& GetIngameConfig();
    static ButterflyCandyConfig& GetButterflyConfig();
    static BalloonCandyConfig& GetBalloonConfig();
    static OctopusCandyConfig& GetOctopus();
    static NewSnowmanCandyConfig& GetNewSnowman();

    LemonCandyConfig _lemon;
    IngameConfig _ingameConfig;
    ButterflyCandyConfig _butterfly;
    BalloonCandyConfig _balloon;
    OctopusCandyConfig _octopus;
    NewSnowmanCandyConfig _newSnowman;
};
