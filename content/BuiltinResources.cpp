/*
 * Makes objects, sounds and files from what is built into the program or packaged with it, picked
 * by kind and path. LoadObject first looks in a table of builders registered for exact paths, then
 * falls back to the builder named by the path's last part. Sounds are found by that last part too,
 * while LoadFile reads an image or JSON file under the packaged folder. The loading functions that
 * take a path test it with IsResourcePath first, and a refusal or failure comes back as null.
 * ClipFromWav stands apart and reads a sound from bytes already in memory.
 */
#include "content/BuiltinResources.h"

#include <cstring>
#include <map>

#include "content/ObjectTemplates.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/audio/AudioSystem.h"
#include "engine/io/AssetKey.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "fx/EffectTemplates.h"
#include "ui/ViewTemplates.h"

namespace {

std::map<std::string, BuiltinResources::ObjectBuilder, std::less<>>& PathBuilders() {
    // A local static is created on first use, so builders can be registered even while other
    // global objects are still being set up.
    static std::map<std::string, BuiltinResources::ObjectBuilder, std::less<>> builders;
    return builders;
}

std::string_view LastPart(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Copies the bytes because a chunk may start at an address that is not aligned for the type. There
// is no bounds check: the caller must make sure that four bytes follow at.
uint32_t Le32(std::string_view bytes, size_t at) {
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

uint16_t Le16(std::string_view bytes, size_t at) {
    uint16_t value = 0;
    std::memcpy(&value, bytes.data() + at, 2);
    return value;
}

}  // namespace

// The answer for Effect and Spine rests on the key check alone, so true does not mean that a shape
// was made for that very name.
bool BuiltinResources::HasBuilder(AssetType kind, std::string_view builder) {
    if (!engine::io::IsAssetKey(builder)) return false;
    switch (kind) {
        case AssetType::UIPrefab:
            return ViewTemplates::Has(builder);
        case AssetType::Effect:
        case AssetType::Spine:
            return true;  // every effect and skeleton name has its default shape
        case AssetType::Prefab:
        case AssetType::Decoration:
            return ObjectTemplates::Has(builder);
        default:
            return false;
    }
}

engine::GameObject* BuiltinResources::BuildObject(AssetType kind, std::string_view builder,
                                                  engine::GameObject* parent) {
    if (!engine::io::IsAssetKey(builder)) return nullptr;
    const std::string name(builder);
    switch (kind) {
        case AssetType::UIPrefab:
            return ViewTemplates::Build(name, parent);
        case AssetType::Effect:
            return EffectTemplates::Build(name, parent);
        case AssetType::Spine: {
            engine::GameObject* object = engine::GameObject::Create(name, parent);
            object->AddComponent<engine::anim::SkeletonAnimation>(name);
            return object;
        }
        case AssetType::Prefab:
        case AssetType::Decoration:
            return ObjectTemplates::Build(name, parent);
        default:
            return nullptr;
    }
}

// A second registration for the same path replaces the first. LoadObject tests the path before it
// looks here, so a path without a slash can be registered but is not reached.
void BuiltinResources::RegisterPath(std::string path, ObjectBuilder builder) {
    PathBuilders()[std::move(path)] = std::move(builder);
}

void BuiltinResources::ResetPaths() {
    PathBuilders().clear();
}

bool BuiltinResources::IsResourcePath(std::string_view path) {
    return engine::io::IsAssetKeyPath(path) && path.find('/') != std::string_view::npos;
}

engine::GameObject* BuiltinResources::LoadObject(AssetType kind, std::string_view path,
                                                 engine::GameObject* parent) {
    if (!IsResourcePath(path)) return nullptr;
    // A registered path wins over the named builder. An empty function registered for it gives
    // null and does not fall through to the code below.
    if (const auto it = PathBuilders().find(path); it != PathBuilders().end())
        return it->second ? it->second(parent) : nullptr;
    const std::string_view builder = LastPart(path);
    if (!HasBuilder(kind, builder)) return nullptr;
    return BuildObject(kind, builder, parent);
}

std::shared_ptr<engine::audio::AudioClip> BuiltinResources::LoadSound(std::string_view path) {
    if (!IsResourcePath(path)) return nullptr;
    // The audio system reads the packaged sound folder by clip name.
    return engine::audio::AudioSystem::LoadClip(LastPart(path));
}

// Gives the path a packaged file would have, whether or not it exists; LoadFile tests for that.
// The extension is appended as it is and must bring its own dot.
std::optional<std::filesystem::path> BuiltinResources::PackagedFile(std::string_view path,
                                                                    std::string_view extension) {
    if (!IsResourcePath(path)) return std::nullopt;
    const std::filesystem::path root = engine::io::Folders::PackagedPath();
    std::filesystem::path file = root / (std::string(path) + std::string(extension));
    // No symbolic link may lead outside the packaged folder either.
    std::error_code ec;
    const auto realRoot = std::filesystem::weakly_canonical(root, ec);
    const auto realFile = std::filesystem::weakly_canonical(file, ec);
    if (ec) return std::nullopt;
    // The file lies inside the root only if the root's parts are used up in the comparison.
    // Comparing part by part and not as text keeps "/data/pack" from matching "/data/package/x".
    const auto [rootEnd, unused] =
        std::mismatch(realRoot.begin(), realRoot.end(), realFile.begin(), realFile.end());
    if (rootEnd != realRoot.end()) return std::nullopt;
    return file;
}

ContentAssetPtr BuiltinResources::LoadFile(std::string_view path, ContentAsset::Kind kind) {
    const auto file = PackagedFile(path, kind == ContentAsset::Kind::Image ? ".png" : ".json");
    if (!file || !engine::io::Exists(*file)) return nullptr;
    auto bytes = engine::io::ReadFile(*file);
    if (!bytes) return nullptr;
    auto asset = std::make_shared<ContentAsset>();
    asset->name = std::string(LastPart(path));
    asset->kind = kind;
    if (kind == ContentAsset::Kind::Data) {
        // With exceptions turned off, a syntax error gives a discarded value, which the next line
        // turns into null.
        asset->json = nlohmann::json::parse(*bytes, nullptr, false);
        if (asset->json.is_discarded()) return nullptr;
    } else {
        asset->bytes = std::move(*bytes);
    }
    return asset;
}

// Walks the chunks of a RIFF file in whatever order they come and skips those it does not know. If
// "fmt " or "data" occurs twice, the later one counts.
std::shared_ptr<engine::audio::AudioClip> BuiltinResources::ClipFromWav(const std::string& name,
                                                                        std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") return nullptr;
    int format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    std::string_view data;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string_view id = bytes.substr(at, 4);
        const uint32_t size = Le32(bytes, at + 4);
        const size_t body = at + 8;
        // Compares with the bytes that are left and does not add size to body, so a huge size
        // cannot overflow. The loop condition has already ensured that body is not past the end.
        if (size > bytes.size() - body) return nullptr;
        // The fields read below reach up to byte 16 of the chunk, so a shorter one is skipped.
        if (id == "fmt " && size >= 16) {
            format = Le16(bytes, body);
            channels = Le16(bytes, body + 2);
            rate = Le32(bytes, body + 4);
            bits = Le16(bytes, body + 14);
        } else if (id == "data") {
            data = bytes.substr(body, size);
        }
        // Chunks are padded to an even length and the padding is not counted in size: a chunk of 5
        // bytes is followed by the next one after 6.
        at = body + size + (size & 1);
    }
    // The null test tells a missing data chunk from an empty one; the latter gives a clip of
    // length 0. Positive channels and bits also keep frameBytes from being zero in the division
    // below.
    if (channels <= 0 || rate == 0 || bits <= 0 || data.data() == nullptr) return nullptr;
    auto clip = std::make_shared<engine::audio::AudioClip>();
    clip->name = name;
    clip->frequency = static_cast<int>(rate);
    clip->channels = channels;
    const size_t frameBytes = static_cast<size_t>(channels) * static_cast<size_t>((bits + 7) / 8);
    // Bits are rounded up to whole bytes, and a partial last frame is dropped. Stereo with 16 bits
    // has 4 bytes a frame, so 176400 bytes at 44100 Hz make 44100 frames, or 1 second.
    clip->length = static_cast<float>(data.size() / frameBytes) / static_cast<float>(rate);
    // Samples are copied only for uncompressed 16-bit sound. Other formats still give a clip with
    // name, rate, channels and length, but with no samples filled in here.
    if (format == 1 && bits == 16) {
        clip->samples.resize(data.size() / 2);
        std::memcpy(clip->samples.data(), data.data(), clip->samples.size() * 2);
    }
    return clip;
}
