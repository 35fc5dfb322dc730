#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "content/AssetType.h"
#include "content/ContentAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/GameObject.h"

// The packaged resources, by resource path "<Kind>/<Scene>/<name>" (keys joined by '/'). For the
// object kinds the last part names the code builder of the kind's registry (views, effects,
// skeletal objects, object templates); sounds are the audio system's packaged clips; sprites and
// data assets are packaged files "<path>.png" and "<path>.json", never outside the packaged folder.
class BuiltinResources {
public:
    using ObjectBuilder = std::function<engine::GameObject*(engine::GameObject* parent)>;

    // A builder of the kind by its registered name (also what bundles' object entries name).
    static bool HasBuilder(AssetType kind, std::string_view builder);
    static engine::GameObject* BuildObject(AssetType kind, std::string_view builder,
                                           engine::GameObject* parent);

    // A builder for one exact resource path, found before the kind's registry (tests, and
    // resources that exist only in one scene folder).
    static void RegisterPath(std::string path, ObjectBuilder builder);
    static void ResetPaths();

    static bool IsResourcePath(std::string_view path);
    // A new object from the resource under parent, or null.
    static engine::GameObject* LoadObject(AssetType kind, std::string_view path, engine::GameObject* parent);
    // The clip of a packaged sound resource, or null.
    static std::shared_ptr<engine::audio::AudioClip> LoadSound(std::string_view path);
    // A packaged image or data file (a copy), or null.
    static ContentAssetPtr LoadFile(std::string_view path, ContentAsset::Kind kind);
    // The packaged file of a resource path with that extension, when it lies inside the folder.
    static std::optional<std::filesystem::path> PackagedFile(std::string_view path,
                                                             std::string_view extension);

    // A clip from WAV bytes (16-bit PCM samples kept; other formats only timed), or null.
    static std::shared_ptr<engine::audio::AudioClip> ClipFromWav(const std::string& name,
                                                                 std::string_view bytes);
};
