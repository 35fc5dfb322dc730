// Inflate throughput: engine::codec::Inflate against zlib's own uncompress().
// All decode the same 4 MiB compressible buffer (zlib format, ~7:1) and report
// decompressed bytes per second. Build: link engine_codec and
// benchmark::benchmark (zlib comes with engine_codec, a static library; add
// ZLIB::ZLIB explicitly if engine_codec is ever built shared).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/codec/Zlib.h"

namespace {

constexpr std::size_t kPlainSize = 4u << 20;

// Stage-like data: repeated JSON-ish tokens mixed with some noise.
const std::string& Plain() {
    static const std::string plain = [] {
        std::string s;
        s.reserve(kPlainSize);
        std::uint32_t x = 2024;
        const char* tokens[] = {"{\"cell\":", "\"candy\":\"red\",", "\"blocker\":null,", "[0,0,1,2,2,1],",
                                "}\n"};
        while (s.size() < kPlainSize) {
            x = x * 1664525u + 1013904223u;
            if ((x >> 28) < 13) {
                s += tokens[(x >> 8) % 5];
            } else {
                s += std::to_string(x % 100000);
            }
        }
        s.resize(kPlainSize);
        return s;
    }();
    return plain;
}

const std::string& Packed() {
    static const std::string packed = engine::codec::Deflate(Plain());
    return packed;
}

void BM_CodecInflate(benchmark::State& state) {
    const std::string& packed = Packed();
    for (auto _ : state) {
        auto result = engine::codec::Inflate(packed);
        if (!result || result.data.size() != kPlainSize) {
            state.SkipWithError("Inflate failed");
            break;
        }
        benchmark::DoNotOptimize(result.data.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(kPlainSize));
    state.counters["ratio"] = static_cast<double>(kPlainSize) / static_cast<double>(packed.size());
}
BENCHMARK(BM_CodecInflate)->Unit(benchmark::kMillisecond);

// Same, with the output size known up front (as a file header would give it).
void BM_CodecInflateKnownSize(benchmark::State& state) {
    const std::string& packed = Packed();
    for (auto _ : state) {
        auto result = engine::codec::Inflate(packed, engine::codec::ZlibFormat::Zlib, kPlainSize);
        if (!result || result.data.size() != kPlainSize) {
            state.SkipWithError("Inflate failed");
            break;
        }
        benchmark::DoNotOptimize(result.data.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(kPlainSize));
}
BENCHMARK(BM_CodecInflateKnownSize)->Unit(benchmark::kMillisecond);

// Reference: uncompress() into a fresh std::string of the known size (what a
// caller that knows the size would write; zlib alone cannot find the size).
void BM_ZlibUncompress(benchmark::State& state) {
    const std::string& packed = Packed();
    for (auto _ : state) {
        std::string out(kPlainSize, '\0');
        uLongf outLen = static_cast<uLongf>(out.size());
        const int rc =
            uncompress(reinterpret_cast<Bytef*>(out.data()), &outLen,
                       reinterpret_cast<const Bytef*>(packed.data()), static_cast<uLong>(packed.size()));
        if (rc != Z_OK || outLen != kPlainSize) {
            state.SkipWithError("uncompress failed");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(kPlainSize));
}
BENCHMARK(BM_ZlibUncompress)->Unit(benchmark::kMillisecond);

// Floor: uncompress() into one buffer reused across iterations (no allocation).
void BM_ZlibUncompressReusedBuffer(benchmark::State& state) {
    const std::string& packed = Packed();
    std::string out(kPlainSize, '\0');
    for (auto _ : state) {
        uLongf outLen = static_cast<uLongf>(out.size());
        const int rc =
            uncompress(reinterpret_cast<Bytef*>(out.data()), &outLen,
                       reinterpret_cast<const Bytef*>(packed.data()), static_cast<uLong>(packed.size()));
        if (rc != Z_OK || outLen != kPlainSize) {
            state.SkipWithError("uncompress failed");
            break;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(kPlainSize));
}
BENCHMARK(BM_ZlibUncompressReusedBuffer)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
