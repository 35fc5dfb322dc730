/*
 * Turns manifest JSON into a checked list of bundles and answers lookups on it. FromBundle takes
 * the JSON entry out of a bundle's bytes and passes it to Parse, which returns a whole manifest or
 * nothing, never a partial one. The rows stay in a vector in their listed order, and a map from
 * name to position serves Find, so Add must keep the two in step. The dependency and hash queries
 * all go through Find.
 */
#include "content/AssetBundleManifest.h"

#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "content/AssetBundleFile.h"
#include "engine/io/AssetKey.h"

using nlohmann::json;

namespace {

// Upper-case digits are refused, so a digest has just one accepted spelling.
bool IsSha256(std::string_view text) {
    if (text.size() != 64) return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Returns the empty result itself, so a failed check in Parse is a single return statement. The
// caller may pass a null why.
std::optional<AssetBundleManifest> Refuse(std::string* why, std::string reason) {
    if (why) *why = "manifest: " + std::move(reason);
    return std::nullopt;
}

}  // namespace

void AssetBundleManifest::Add(Bundle bundle) {
    // Taken before the push, size() is the position the new row will get, and the name must be
    // read before bundle is moved from. Add checks nothing: a repeated name would leave both rows
    // in the list with the index on the later one, which is why Parse calls Find first.
    _index[bundle.name] = _bundles.size();
    _bundles.push_back(std::move(bundle));
}

std::optional<AssetBundleManifest> AssetBundleManifest::Parse(std::string_view text, std::string* why) {
    // With exceptions turned off, bad JSON comes back as a discarded value instead of a throw.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return Refuse(why, "not a JSON object");
    const auto bundles = root.find("bundles");
    if (bundles == root.end() || !bundles->is_array()) return Refuse(why, "no bundle list");
    AssetBundleManifest manifest;
    for (const json& row : *bundles) {
        if (!row.is_object()) return Refuse(why, "a bundle row is not an object");
        Bundle bundle;
        const auto name = row.find("name");
        const auto hash = row.find("sha256");
        const auto size = row.find("size");
        if (name == row.end() || !name->is_string() || !engine::io::IsAssetKeyPath(name->get<std::string>()))
            return Refuse(why, "a bundle name is not a key path");
        bundle.name = name->get<std::string>();
        if (hash == row.end() || !hash->is_string() || !IsSha256(hash->get<std::string>()))
            return Refuse(why, bundle.name + " has no SHA-256");
        bundle.sha256 = hash->get<std::string>();
        // A size such as 3.0 is refused because JSON reads it as a float. An unsigned value above
        // the int64_t maximum turns negative in the conversion and is refused as well.
        if (size == row.end() || !size->is_number_integer() || size->get<int64_t>() < 0)
            return Refuse(why, bundle.name + " has no size");
        bundle.size = size->get<int64_t>();
        // A missing or null dependency list means the bundle has none; any other value that is not
        // an array is an error.
        if (const auto deps = row.find("dependencies"); deps != row.end() && !deps->is_null()) {
            if (!deps->is_array()) return Refuse(why, bundle.name + ": dependencies are not a list");
            for (const json& dep : *deps) {
                if (!dep.is_string()) return Refuse(why, bundle.name + ": a dependency is not a name");
                bundle.dependencies.push_back(dep.get<std::string>());
            }
        }
        if (manifest.Find(bundle.name)) return Refuse(why, bundle.name + " is listed twice");
        manifest.Add(std::move(bundle));
    }
    // This needs a second pass, since a row may name a dependency that is listed after it.
    for (const Bundle& bundle : manifest._bundles)
        for (const std::string& dep : bundle.dependencies)
            if (!manifest.Find(dep)) return Refuse(why, bundle.name + " depends on unlisted " + dep);
    if (const auto variants = root.find("bundlesWithVariant");
        variants != root.end() && !variants->is_null()) {
        if (!variants->is_array()) return Refuse(why, "the variant list is not a list");
        for (const json& name : *variants) {
            if (!name.is_string() || !manifest.Find(name.get<std::string>()))
                return Refuse(why, "a variant is not a listed bundle");
            manifest._variants.push_back(name.get<std::string>());
        }
    }
    // No cycles: a bundle may not depend on itself through others.
    std::map<std::string, int, std::less<>> state;  // 1 visiting, 2 done
    // Depth-first walk; meeting a bundle still marked 1 means the path has come back to itself.
    // With a -> b -> a, a and b are marked 1 and the second visit to a returns false. A bundle
    // shared by two parents is already 2 on the second visit and passes. Find is dereferenced
    // unchecked, so the pass over unlisted dependencies must come first.
    std::function<bool(const Bundle&)> acyclic = [&](const Bundle& bundle) {
        int& mark = state[bundle.name];
        if (mark == 2) return true;
        if (mark == 1) return false;
        mark = 1;
        for (const std::string& dep : bundle.dependencies)
            if (!acyclic(*manifest.Find(dep))) return false;
        state[bundle.name] = 2;
        return true;
    };
    for (const Bundle& bundle : manifest._bundles)
        if (!acyclic(bundle)) return Refuse(why, bundle.name + " depends on itself");
    return manifest;
}

std::optional<AssetBundleManifest> AssetBundleManifest::FromBundle(std::string_view bundleBytes,
                                                                   std::string* why) {
    // Read gets why directly, so its own reason is kept when it fails.
    const auto assets = AssetBundleFile::Read(bundleBytes, why);
    if (!assets) return std::nullopt;
    const auto it = assets->find(kAssetName);
    if (it == assets->end() || it->second->kind != ContentAsset::Kind::Data)
        return Refuse(why, "the manifest bundle holds no manifest");
    // Going back through text puts a bundled manifest under the same checks as a plain one.
    return Parse(it->second->json.dump(), why);
}

std::string AssetBundleManifest::ToJson() const {
    json bundles = json::array();
    for (const Bundle& bundle : _bundles)
        bundles.push_back({{"name", bundle.name},
                           {"sha256", bundle.sha256},
                           {"size", bundle.size},
                           {"dependencies", bundle.dependencies}});
    return json{{"bundles", std::move(bundles)}, {"bundlesWithVariant", _variants}}.dump();
}

// The pointer leads into the vector, so a later Add can invalidate it.
const AssetBundleManifest::Bundle* AssetBundleManifest::Find(std::string_view name) const {
    const auto it = _index.find(name);
    return it == _index.end() ? nullptr : &_bundles[it->second];
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> names;
    for (const Bundle& bundle : _bundles)
        names.push_back(bundle.name);
    return names;
}

// Breadth-first walk: with a -> b, c and b -> d, the result for a is b, c, d. The start name is
// seeded into seen, so it never appears in its own result. The queue grows while it is read, hence
// the loop by index. An unknown name gives an empty list.
std::vector<std::string> AssetBundleManifest::GetAllDependencies(std::string_view name) const {
    std::vector<std::string> out;
    std::set<std::string, std::less<>> seen{std::string(name)};
    std::vector<std::string> queue{std::string(name)};
    for (size_t i = 0; i < queue.size(); ++i) {
        const Bundle* bundle = Find(queue[i]);
        if (!bundle) continue;
        for (const std::string& dep : bundle->dependencies)
            if (seen.insert(dep).second) {
                out.push_back(dep);
                queue.push_back(dep);
            }
    }
    return out;
}

// An unlisted name gives an empty string, which a parsed manifest never holds as a hash.
std::string AssetBundleManifest::GetAssetBundleHash(std::string_view name) const {
    const Bundle* bundle = Find(name);
    return bundle ? bundle->sha256 : std::string();
}
