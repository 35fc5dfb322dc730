#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The bundle manifest: every bundle of the platform folder with its SHA-256, size and direct
// dependencies, and the bundles that have variants, in the manifest's order. It travels as the
// JSON entry "AssetBundleManifest" of the manifest bundle (named after the platform folder):
//   {"bundles": [{"name", "sha256", "size", "dependencies": [names]}], "bundlesWithVariant": [names]}
class AssetBundleManifest {
public:
    struct Bundle {
        std::string name;
        std::string sha256;  // 64 lower-case hex digits
        int64_t size = 0;
        std::vector<std::string> dependencies;
    };

    static constexpr std::string_view kAssetName = "AssetBundleManifest";

    // Reads the manifest's JSON; nothing (and why) when it is damaged: a name that is not a key
    // path, a bad hash or size, a dependency or variant that is not listed, a name listed twice,
    // or a dependency cycle.
    static std::optional<AssetBundleManifest> Parse(std::string_view json, std::string* why = nullptr);
    // Reads the manifest out of the manifest bundle's bytes.
    static std::optional<AssetBundleManifest> FromBundle(std::string_view bundleBytes,
                                                         std::string* why = nullptr);
    std::string ToJson() const;

    void Add(Bundle bundle);
    void SetBundlesWithVariant(std::vector<std::string> names) { _variants = std::move(names); }

    const Bundle* Find(std::string_view name) const;
    std::vector<std::string> GetAllAssetBundles() const;
    // Direct and indirect dependencies, nearest first, each once.
    std::vector<std::string> GetAllDependencies(std::string_view name) const;
    const std::vector<std::string>& GetAllAssetBundlesWithVariant() const { return _variants; }
    std::string GetAssetBundleHash(std::string_view name) const;

private:
    std::vector<Bundle> _bundles;
    std::map<std::string, size_t, std::less<>> _index;
    std::vector<std::string> _variants;
};
