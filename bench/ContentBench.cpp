// Loading 1,000 assets of 1 to 16 KB by name from 20 cached bundles (each opened from the cache,
// its size, SHA-256 and container checked once) through the resource loader and the bundle
// manager, against reading the same bytes as 1,000 loose files. Counters: bundle_ms, files_ms
// and their ratio (bundles / files), which should stay at or below 1.5.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "content/AssetBundleFile.h"
#include "content/AssetBundleManager.h"
#include "content/ResourceLoaderManager.h"
#include "content/SettingData.h"
#include "engine/codec/Sha256.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/Log.h"
#include "engine/scene/World.h"

namespace {

namespace fs = std::filesystem;
constexpr int kBundles = 20;
constexpr int kAssetsPerBundle = 50;

// Each asset's bytes go to disk twice, once as a loose file and once as an entry of a bundle in
// the cache, so both timed halves read the same content.
struct Fixture {
    fs::path root;
    fs::path loose;
    AssetBundleManifest manifest;
    std::string setting;
    std::vector<std::string> names;

    Fixture() {
        // The process id keeps two runs at once in separate folders; the removal below clears what
        // an earlier process with the same id may have left.
        root = fs::temp_directory_path() / ("content-bench-" + std::to_string(::getpid()));
        loose = root / "loose";
        fs::remove_all(root);
        engine::io::Folders::SetPersistent(root / "data");
        // A fixed seed, so the same build gets the same sizes and fill bytes on every run.
        std::mt19937 random(7);
        JsonSettingData data;
        data.SettingData.push_back({"Sprite", {}});
        for (int b = 0; b < kBundles; ++b) {
            const std::string bundle = "sprite/bench/b" + std::to_string(b) + "_a";
            std::vector<ContentAsset> entries;
            for (int a = 0; a < kAssetsPerBundle; ++a) {
                ContentAsset asset;
                asset.name = "asset_" + std::to_string(b) + "_" + std::to_string(a);
                asset.kind = ContentAsset::Kind::Image;
                asset.bytes = std::string("\x89PNG\r\n\x1a\n", 8);
                // The size runs from 1024 to 16383 bytes: a draw of 20000 leaves 4640 after the
                // modulo, giving 5664. Resizing keeps the 8 signature bytes and fills the rest
                // with one repeated value.
                asset.bytes.resize(1024 + random() % (15 * 1024), static_cast<char>(random()));
                engine::io::WriteFileAtomic(loose / asset.name, asset.bytes);
                SettingFileData row;
                row.assetName = asset.name;
                row.useAssetBundle = true;
                row.assetBundleName = bundle;
                data.SettingData[0].fileData.push_back(row);
                // The name is copied here, before the move below hands the asset's strings to the
                // bundle's entries.
                names.push_back(asset.name);
                entries.push_back(std::move(asset));
            }
            const std::string bytes = AssetBundleFile::Write(entries);
            // The hash covers the finished container and serves both as the cache file's key and
            // as the manifest's entry, so the bytes must not change after this.
            const std::string hash = engine::codec::Sha256Hex(bytes);
            engine::io::WriteFileAtomic(AssetBundles::AssetBundleManager::CachePathOf(hash), bytes);
            manifest.Add({bundle, hash, static_cast<int64_t>(bytes.size()), {}});
        }
        setting = WriteJsonSettingData(data);
    }
    ~Fixture() {
        // The error_code overload reports a failed removal without throwing, which would end the
        // program from a destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
        engine::io::Folders::SetPersistent({});
    }
};

// Built on the first call, which comes before the timed loop, and kept until the process exits.
Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void BM_AssetsFromCachedBundlesAgainstLooseFiles(benchmark::State& state) {
    engine::Log::SetLevel(engine::LogLevel::Error);
    Fixture& fixture = Shared();
    double bundleSeconds = 0.0;
    double fileSeconds = 0.0;
    size_t bytes = 0;
    // The library's own time covers this whole body, setup and both halves; the two clocks inside
    // separate the halves for the counters.
    for (auto _ : state) {
        engine::World world;
        ResourceLoaderManager* loader = ResourceLoaderManager::GetInstance();
        loader->DownLoadSettingDataParse(fixture.setting);
        AssetBundles::AssetBundleManager* manager = AssetBundles::AssetBundleManager::GetInstance();
        manager->SetManifest(fixture.manifest);

        const auto bundleStart = std::chrono::steady_clock::now();
        for (const std::string& bundle : fixture.manifest.GetAllAssetBundles())
            manager->LoadAssetBundle(bundle);
        // Reset on each pass, so after the loop it holds one iteration's total, which is then
        // multiplied by the iteration count.
        bytes = 0;
        for (const std::string& name : fixture.names) {
            const ContentAssetPtr asset = loader->LoadSingleSprite(name);
            bytes += asset ? asset->bytes.size() : 0;
        }
        bundleSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - bundleStart).count();
        benchmark::DoNotOptimize(bytes);

        const auto fileStart = std::chrono::steady_clock::now();
        size_t fileBytes = 0;
        for (const std::string& name : fixture.names)
            fileBytes += engine::io::ReadFile(fixture.loose / name)->size();
        fileSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - fileStart).count();
        benchmark::DoNotOptimize(fileBytes);
        // Runs while this iteration's world still exists, as the world is destroyed at the end of
        // the body.
        ResourceLoaderManager::UnplugHooks();
    }
    const double n = static_cast<double>(state.iterations());
    // A mean per iteration: 0.05 s summed over 10 iterations gives 5 ms.
    state.counters["bundle_ms"] = bundleSeconds / n * 1e3;
    state.counters["files_ms"] = fileSeconds / n * 1e3;
    state.counters["ratio"] = fileSeconds > 0 ? bundleSeconds / fileSeconds : 0.0;
    state.counters["assets"] = static_cast<double>(fixture.names.size());
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}
BENCHMARK(BM_AssetsFromCachedBundlesAgainstLooseFiles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
