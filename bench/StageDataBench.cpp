// Decode of the stage data file against its two codecs alone.
//
// Each benchmark runs on two files: "packaged", the packaged one (<packaged assets>/MapFile/
// stage.kwp, else <build>/assets/MapFile/stage.kwp; skipped when there is none), and "written",
// a comparable file of a few hundred KB of plain bytes written with the record writers
// (tests/fuzz/SampleStageFile.h: 300 stages, texts in every language, every tuning section).
// Key and IV are the packaged settings' "stageKey" and "stageIv".
//
// - BM_StageDataLoad: StageDataManager::LoadStageData, the game's decode: header, inflate,
//   decrypt, the record loop with the lobby read of every stage (its head and game mode; the
//   definition is read when the stage is opened), and the commit of stages, texts and tuning
//   tables.
// - BM_StageDataDecodeFile and BM_StageDataRecordLoop: its two halves.
// - BM_ZlibUncompress: zlib's own uncompress() of the same zlib stream into a buffer of the
//   known size.
// - BM_OpenSslAes128CbcDecrypt: OpenSSL EVP AES-128-CBC decryption of the inflated bytes.
// - BM_StageDataDecodeRatio: the load, the inflate and the decryption in the same iterations;
//   its counter "ratio" is load time / (inflate time + decryption time), the goal at most 1.0:
//   the floor, the two codecs alone on the same bytes, is measured in the same iterations.
//
// Every benchmark counts the plain record bytes of the file, so the bytes/second figures compare
// directly.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/DataReader.h"
#include "core/StageArrData.h"
#include "core/StageDataManager.h"
#include "engine/codec/Aes.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/Log.h"
#include "engine/io/Settings.h"
#include "engine/scene/World.h"
#include "tests/fuzz/SampleStageFile.h"

#ifndef STAGEDATA_BUILD_DIR
#define STAGEDATA_BUILD_DIR "build"
#endif

namespace {

// Key and IV when the packaged settings have none of 16 bytes (then the file is written here).
constexpr std::string_view kBenchKey = "BENCHKEY-0123456";
constexpr std::string_view kBenchIv = "BENCHIV--6543210";

struct Sample {
    std::string source;
    StageArrData file;
    std::string key;
    std::string iv;
    // The inflated bytes (the ciphertext) and the plain record bytes.
    std::string cipher;
    std::string plain;
    std::string error;
};

std::optional<std::string> PackagedFile(std::string& source) {
    const std::filesystem::path candidates[] = {
        StageDataManager::PackagedStageFilePath(),
        std::filesystem::path(STAGEDATA_BUILD_DIR) / "assets" / StageDataManager::cStageDirName /
            StageDataManager::cStageFileName,
    };
    for (const std::filesystem::path& candidate : candidates) {
        if (std::optional<std::string> bytes = engine::io::ReadFile(candidate)) {
            source = candidate.string();
            return bytes;
        }
    }
    return std::nullopt;
}

enum class Source { Packaged, Written };

Sample MakeSample(Source source) {
    Sample sample;
    engine::io::Settings& settings = engine::io::Settings::Global();
    if (!settings.Loaded()) settings.LoadPackaged();
    sample.key = settings.GetString("stageKey");
    sample.iv = settings.GetString("stageIv");
    const bool haveKey =
        sample.key.size() == engine::codec::kAesKeySize && sample.iv.size() == engine::codec::kAesBlockSize;
    std::optional<std::string> bytes;
    if (source == Source::Packaged) {
        if (!haveKey) {
            sample.error = "the packaged settings have no 16-byte stageKey and stageIv";
            return sample;
        }
        bytes = PackagedFile(sample.source);
        if (!bytes) {
            sample.error = "there is no packaged stage data file";
            return sample;
        }
    } else {
        if (!haveKey) {
            sample.key = kBenchKey;
            sample.iv = kBenchIv;
        }
        sample.source = "written with the record writers";
        bytes = stagedata_sample::MakeFile(sample.key, sample.iv);
        if (!bytes) {
            sample.error = "the written stage data file cannot be encoded";
            return sample;
        }
    }
    sample.file = StageArrData(std::move(*bytes));
    StageDataManager::DecodedFile decoded =
        StageDataManager::DecodeFile(sample.file._arrData, sample.key, sample.iv);
    if (!decoded.ok) {
        sample.error = "the stage data file does not decode: " + decoded.error;
        return sample;
    }
    sample.plain = std::move(decoded.plain);
    // The cipher size is the plain size rounded up past the padding.
    sample.cipher.resize(sample.plain.size() / 16 * 16 + 16);
    uLongf size = static_cast<uLongf>(sample.cipher.size());
    const std::string_view stream =
        std::string_view(sample.file._arrData).substr(StageDataManager::DATA_CROP_COUNT);
    if (uncompress(reinterpret_cast<Bytef*>(sample.cipher.data()), &size,
                   reinterpret_cast<const Bytef*>(stream.data()),
                   static_cast<uLong>(stream.size())) != Z_OK ||
        size != sample.cipher.size()) {
        sample.error = "zlib's uncompress does not take the stage data file";
    }
    return sample;
}

// The world the managers live in, and the two samples, made once.
const Sample& TheSample(Source source) {
    static engine::World world;
    // The load logs a line at info level every time.
    static const bool quiet = [] {
        engine::Log::SetLevel(engine::LogLevel::Warning);
        return true;
    }();
    (void)quiet;
    static const Sample packaged = MakeSample(Source::Packaged);
    static const Sample written = MakeSample(Source::Written);
    return source == Source::Packaged ? packaged : written;
}

bool Ready(benchmark::State& state, const Sample& sample) {
    if (sample.error.empty()) return true;
    state.SkipWithError(sample.error.c_str());
    return false;
}

void CountPlainBytes(benchmark::State& state, const Sample& sample) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(sample.plain.size()));
    state.counters["file_bytes"] = static_cast<double>(sample.file._arrData.size());
    state.counters["plain_bytes"] = static_cast<double>(sample.plain.size());
}

bool Load(StageDataManager* manager, const Sample& sample) {
    return manager->LoadStageData(sample.file);
}

bool Inflate(const Sample& sample, std::string& out) {
    out.resize(sample.cipher.size());
    uLongf size = static_cast<uLongf>(out.size());
    const std::string_view stream =
        std::string_view(sample.file._arrData).substr(StageDataManager::DATA_CROP_COUNT);
    return uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                      reinterpret_cast<const Bytef*>(stream.data()),
                      static_cast<uLong>(stream.size())) == Z_OK &&
           size == out.size();
}

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

bool Decrypt(const Sample& sample, std::string& out) {
    const std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> context(EVP_CIPHER_CTX_new());
    if (!context) return false;
    const auto* key = reinterpret_cast<const unsigned char*>(sample.key.data());
    const auto* iv = reinterpret_cast<const unsigned char*>(sample.iv.data());
    if (EVP_DecryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key, iv) != 1) return false;
    out.resize(sample.cipher.size());
    auto* target = reinterpret_cast<unsigned char*>(out.data());
    int written = 0;
    int last = 0;
    if (EVP_DecryptUpdate(context.get(), target, &written,
                          reinterpret_cast<const unsigned char*>(sample.cipher.data()),
                          static_cast<int>(sample.cipher.size())) != 1 ||
        EVP_DecryptFinal_ex(context.get(), target + written, &last) != 1)
        return false;
    out.resize(static_cast<size_t>(written + last));
    return out.size() == sample.plain.size();
}

void BM_StageDataLoad(benchmark::State& state, Source source) {
    const Sample& sample = TheSample(source);
    if (!Ready(state, sample)) return;
    StageDataManager* manager = StageDataManager::GetInstance();
    for (auto _ : state) {
        if (!Load(manager, sample)) {
            state.SkipWithError("LoadStageData failed");
            break;
        }
        benchmark::DoNotOptimize(manager->GetStageCount());
    }
    CountPlainBytes(state, sample);
    state.counters["stages"] = manager->GetStageCount();
}
BENCHMARK_CAPTURE(BM_StageDataLoad, packaged, Source::Packaged)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StageDataLoad, written, Source::Written)->Unit(benchmark::kMicrosecond);

void BM_StageDataDecodeFile(benchmark::State& state, Source source) {
    const Sample& sample = TheSample(source);
    if (!Ready(state, sample)) return;
    for (auto _ : state) {
        StageDataManager::DecodedFile decoded =
            StageDataManager::DecodeFile(sample.file._arrData, sample.key, sample.iv);
        if (!decoded.ok) {
            state.SkipWithError("DecodeFile failed");
            break;
        }
        benchmark::DoNotOptimize(decoded.plain.data());
    }
    CountPlainBytes(state, sample);
}
BENCHMARK_CAPTURE(BM_StageDataDecodeFile, packaged, Source::Packaged)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StageDataDecodeFile, written, Source::Written)->Unit(benchmark::kMicrosecond);

void BM_StageDataRecordLoop(benchmark::State& state, Source source) {
    const Sample& sample = TheSample(source);
    if (!Ready(state, sample)) return;
    StageDataManager* manager = StageDataManager::GetInstance();
    for (auto _ : state) {
        DataReader plain(sample.plain);
        if (!manager->LoadStageData(plain)) {
            state.SkipWithError("the record loop failed");
            break;
        }
        benchmark::DoNotOptimize(manager->GetStageCount());
    }
    CountPlainBytes(state, sample);
}
BENCHMARK_CAPTURE(BM_StageDataRecordLoop, packaged, Source::Packaged)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StageDataRecordLoop, written, Source::Written)->Unit(benchmark::kMicrosecond);

void BM_ZlibUncompress(benchmark::State& state, Source source) {
    const Sample& sample = TheSample(source);
    if (!Ready(state, sample)) return;
    for (auto _ : state) {
        std::string out;
        if (!Inflate(sample, out)) {
            state.SkipWithError("uncompress failed");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    CountPlainBytes(state, sample);
}
BENCHMARK_CAPTURE(BM_ZlibUncompress, packaged, Source::Packaged)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ZlibUncompress, written, Source::Written)->Unit(benchmark::kMicrosecond);

void BM_OpenSslAes128CbcDecrypt(benchmark::State& state, Source source) {
    const Sample& sample = TheSample(source);
    if (!Ready(state, sample)) return;
    for (auto _ : state) {
        std::string out;
        if (!Decrypt(sample, out)) {
            state.SkipWithError("EVP decryption failed");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    CountPlainBytes(state, sample);
}
BENCHMARK_CAPTURE(BM_OpenSslAes128CbcDecrypt, packaged, Source::Packaged)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OpenSslAes128CbcDecrypt, written, Source::Written)->Unit(benchmark::kMicrosecond);

void BM_StageDataDecodeRatio(benchmark::State& state, Source source) {
    using Clock = std::chrono::steady_clock;
    const Sample& sample = TheSample(source);
    if (!Ready(state, sample)) return;
    StageDataManager* manager = StageDataManager::GetInstance();
    Clock::duration load{};
    Clock::duration inflate{};
    Clock::duration decrypt{};
    for (auto _ : state) {
        std::string inflated;
        std::string decrypted;
        const Clock::time_point t0 = Clock::now();
        const bool loaded = Load(manager, sample);
        const Clock::time_point t1 = Clock::now();
        const bool inflatedOk = Inflate(sample, inflated);
        const Clock::time_point t2 = Clock::now();
        const bool decryptedOk = Decrypt(sample, decrypted);
        const Clock::time_point t3 = Clock::now();
        if (!loaded || !inflatedOk || !decryptedOk) {
            state.SkipWithError("a decode failed");
            break;
        }
        benchmark::DoNotOptimize(inflated.data());
        benchmark::DoNotOptimize(decrypted.data());
        load += t1 - t0;
        inflate += t2 - t1;
        decrypt += t3 - t2;
    }
    auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    const double bytes = static_cast<double>(state.iterations()) * static_cast<double>(sample.plain.size());
    if (seconds(load) > 0 && seconds(inflate) > 0 && seconds(decrypt) > 0) {
        state.counters["load_Bps"] = bytes / seconds(load);
        state.counters["inflate_Bps"] = bytes / seconds(inflate);
        state.counters["decrypt_Bps"] = bytes / seconds(decrypt);
        state.counters["ratio"] = seconds(load) / (seconds(inflate) + seconds(decrypt));
    }
    state.SetLabel(sample.source);
}
BENCHMARK_CAPTURE(BM_StageDataDecodeRatio, packaged, Source::Packaged)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StageDataDecodeRatio, written, Source::Written)->Unit(benchmark::kMicrosecond);

}  // namespace
