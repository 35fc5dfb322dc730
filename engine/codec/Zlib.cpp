/*
 * Compresses and decompresses whole in-memory buffers with zlib. The three entry points share one
 * loop: hand zlib the next slice of input, offer it the free part of the output, add up what it
 * wrote, then act on its return code. Deflate and Inflate grow their own string, while InflateInto
 * writes into fixed memory and, for the zlib format, checks header and Adler-32 itself. Damaged
 * input is reported through the result or error text; running out of memory throws std::bad_alloc,
 * after the zlib state is released.
 */
#include "engine/codec/Zlib.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::codec {
namespace {

// zlib counts in uInt: feed and drain big buffers in slices of this size.
constexpr std::size_t kMaxSlice = UINT_MAX;

// zlib selects the framing through this number: with MAX_WBITS at 15, that is 15 for zlib, -15 for
// raw, 31 for gzip and 47 for detection. Detection exists only when inflating, so Auto falls back
// to zlib framing for deflate.
int WindowBits(ZlibFormat format, bool forInflate) {
    switch (format) {
        case ZlibFormat::Zlib:
            return MAX_WBITS;
        case ZlibFormat::Raw:
            return -MAX_WBITS;
        case ZlibFormat::Gzip:
            return MAX_WBITS + 16;
        case ZlibFormat::Auto:
            return forInflate ? MAX_WBITS + 32 : MAX_WBITS;
    }
    return MAX_WBITS;
}

constexpr std::uint32_t kAdlerBase = 65521;
// The most bytes whose sums cannot overflow 32 bits before they are reduced.
constexpr std::size_t kAdlerMaxRun = 5552;

// Adler-32 of `n` bytes continuing from `adler`, 16 bytes at a time in vector lanes where the
// target has them (zlib's own loop handles one byte per step).
std::uint32_t Adler32(std::uint32_t adler, const unsigned char* p, std::size_t n) {
    // The low half is 1 plus the sum of the bytes, the high half the sum of the low half's values
    // after each byte, both modulo 65521.
    std::uint32_t s1 = adler & 0xFFFF;
    std::uint32_t s2 = adler >> 16;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i weightsLow = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
    const __m128i weightsHigh = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
    while (n >= 16) {
        // Whole blocks only: 100 bytes give a run of 96, and the last 4 go to the byte loop below.
        // The cap of 5552 is itself 347 blocks of 16, so rounding loses nothing there.
        const std::size_t run = std::min(n, kAdlerMaxRun) / 16 * 16;
        const std::size_t blocks = run / 16;
        __m128i sums = zero;      // byte sums, per lane
        __m128i before = zero;    // byte sums before each block, added up
        __m128i weighted = zero;  // each block's bytes weighted 16 down to 1
        for (std::size_t b = 0; b < blocks; ++b) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + b * 16));
            // Must come before `sums` takes in this block: `before` counts a block once for each
            // later block, not for itself.
            before = _mm_add_epi32(before, sums);
            // The difference from zero is the byte itself, so this adds up eight bytes into each
            // 64-bit half.
            sums = _mm_add_epi32(sums, _mm_sad_epu8(bytes, zero));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(bytes, zero), weightsLow));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(bytes, zero), weightsHigh));
        }
        // _mm_store_si128 needs a 16-byte aligned target.
        alignas(16) std::uint32_t lanes[4];
        auto total = [&](__m128i v) {
            _mm_store_si128(reinterpret_cast<__m128i*>(lanes), v);
            return std::uint64_t{lanes[0]} + lanes[1] + lanes[2] + lanes[3];
        };
        const std::uint64_t byteSum = total(sums);
        // A byte counts in s2 once for itself and once for each byte after it in the run, and the
        // old s1 counts once per byte. With two blocks, the first byte must weigh 32: 16 from
        // `weighted`, and 16 more because `before` holds the first block's sum once. This needs
        // the old s1, so s1 is updated afterwards.
        const std::uint64_t s2Add = std::uint64_t{s1} * run + 16 * total(before) + total(weighted);
        s1 = static_cast<std::uint32_t>((s1 + byteSum) % kAdlerBase);
        s2 = static_cast<std::uint32_t>((s2 + s2Add) % kAdlerBase);
        p += run;
        n -= run;
    }
#endif
    // Takes the fewer than 16 bytes left by the vector loop, or the whole input where there is no
    // SSE2.
    while (n > 0) {
        const std::size_t run = std::min(n, kAdlerMaxRun);
        for (std::size_t i = 0; i < run; ++i) {
            s1 += p[i];
            s2 += s1;
        }
        s1 %= kAdlerBase;
        s2 %= kAdlerBase;
        p += run;
        n -= run;
    }
    return (s2 << 16) | s1;
}

// Checks a zlib stream header (RFC 1950); empty when it is sound.
std::string ZlibHeaderError(const unsigned char* header) {
    // The two header bytes, read as one big-endian number, must be a multiple of 31: 78 9C is
    // 30876, or 31 * 996.
    if (((header[0] << 8) | header[1]) % 31 != 0) return "damaged zlib stream: incorrect header check";
    if ((header[0] & 0x0F) != Z_DEFLATED) return "damaged zlib stream: unknown compression method";
    if ((header[0] >> 4) > 7) return "damaged zlib stream: invalid window size";
    // This bit announces a dictionary id after the two bytes, so the deflate data would not start
    // where InflateInto expects it.
    if (header[1] & 0x20) return "zlib stream needs a preset dictionary";
    return {};
}

Bytef* Out(std::string& s, std::size_t at) {
    return reinterpret_cast<Bytef*>(s.data()) + at;
}

}  // namespace

std::string Deflate(std::string_view bytes, ZlibFormat format, int level) {
    level = std::clamp(level, -1, 9);
    z_stream strm{};
    if (deflateInit2(&strm, level, Z_DEFLATED, WindowBits(format, false), 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();  // only fails for memory: the arguments are valid

    std::string out;
    // An upper bound for the compressed size, so the loop normally has no need to grow the buffer.
    out.resize(deflateBound(&strm, static_cast<uLong>(bytes.size())));
    std::size_t inPos = 0, outPos = 0;
    // Empty input skips the refill in the loop, and its first deflate call already asks for
    // Z_FINISH, which writes a complete empty stream.
    strm.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        if (strm.avail_in == 0 && inPos < bytes.size()) {
            strm.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data())) + inPos;
            strm.avail_in = static_cast<uInt>(std::min(kMaxSlice, bytes.size() - inPos));
            inPos += strm.avail_in;
        }
        if (outPos == out.size()) out.resize(out.size() * 2 + 64);
        strm.next_out = Out(out, outPos);
        strm.avail_out = static_cast<uInt>(std::min(kMaxSlice, out.size() - outPos));
        const uInt before = strm.avail_out;
        // inPos counts bytes handed to zlib, not bytes it has used. Once the last slice is handed
        // over it stays at the end, so each later call repeats Z_FINISH, as zlib requires.
        rc = deflate(&strm, inPos == bytes.size() ? Z_FINISH : Z_NO_FLUSH);
        outPos += before - strm.avail_out;
        // Z_BUF_ERROR is not fatal and falls through: the next round offers more output space.
        if (rc == Z_STREAM_ERROR) {
            deflateEnd(&strm);
            throw std::bad_alloc();  // cannot happen with a valid state
        }
    }
    deflateEnd(&strm);
    out.resize(outPos);
    return out;
}

DecodeResult Inflate(std::string_view compressed, ZlibFormat format, std::size_t expectedSize) {
    DecodeResult result;
    z_stream strm{};
    if (inflateInit2(&strm, WindowBits(format, true)) != Z_OK) throw std::bad_alloc();

    std::string& out = result.data;
    // Start at the caller's size or a guess of 4x the input, then double:
    // amortised linear growth. (+1 so an exact size still ends on
    // Z_STREAM_END with room to spare rather than on a full buffer.)
    const std::size_t maxRatioSize = compressed.size() * 1032 + 1024;
    // Ten input bytes with a claimed size of 1 GB reserve only 10 * 1032 + 1024 + 1 = 11345 bytes.
    // Without a claim the guess stays between 16 KiB and 1 GiB.
    out.resize(expectedSize > 0
                   ? std::min(expectedSize, maxRatioSize) + 1
                   : std::clamp<std::size_t>(compressed.size() * 4, 16 * 1024, std::size_t{1} << 30));
    std::size_t inPos = 0, outPos = 0;
    const auto* in = reinterpret_cast<const Bytef*>(compressed.data());

    for (;;) {
        if (strm.avail_in == 0 && inPos < compressed.size()) {
            strm.next_in = const_cast<Bytef*>(in) + inPos;
            strm.avail_in = static_cast<uInt>(std::min(kMaxSlice, compressed.size() - inPos));
            inPos += strm.avail_in;
        }
        if (outPos == out.size()) out.resize(out.size() * 2);
        strm.next_out = Out(out, outPos);
        strm.avail_out = static_cast<uInt>(std::min(kMaxSlice, out.size() - outPos));
        const uInt before = strm.avail_out;
        const int rc = inflate(&strm, Z_NO_FLUSH);
        outPos += before - strm.avail_out;

        if (rc == Z_STREAM_END) {
            // Unused bytes are those zlib still holds in this slice plus those in slices not yet
            // handed over.
            const std::size_t left = strm.avail_in + (compressed.size() - inPos);
            if (left == 0)
                result.ok = true;
            else
                result.error = "zlib stream followed by " + std::to_string(left) + " trailing byte(s)";
            break;
        }
        // The full output is tested first because zlib may still have decoded bytes to deliver
        // when its input is used up. Only with room to spare does used-up input prove that the
        // stream was cut. Empty input ends that way too, through Z_BUF_ERROR.
        if (rc == Z_OK || rc == Z_BUF_ERROR) {
            // Progress stops only when the output is full or the input is used up.
            if (strm.avail_out == 0) continue;
            if (strm.avail_in == 0 && inPos == compressed.size()) {
                result.error = "zlib stream cut short (ends before its last block)";
                break;
            }
            continue;
        }
        if (rc == Z_MEM_ERROR) {
            // z_stream has no destructor, so its state must be released before the throw.
            inflateEnd(&strm);
            throw std::bad_alloc();
        }
        if (rc == Z_NEED_DICT)
            result.error = "zlib stream needs a preset dictionary";
        else
            result.error = std::string("damaged zlib stream: ") + (strm.msg ? strm.msg : "data error");
        break;
    }
    inflateEnd(&strm);
    // Also runs after a failure, leaving just the bytes decoded up to that point.
    out.resize(outPos);
    return result;
}

bool InflateInto(std::string_view compressed, ZlibFormat format, char* out, std::size_t capacity,
                 std::size_t& written, std::string& error) {
    // Set before the header checks, so their early returns report zero bytes.
    written = 0;
    // A zlib stream is inflated as raw deflate data between its header and its Adler-32
    // trailer, which is checked here with a faster sum than zlib's.
    const bool ownCheck = format == ZlibFormat::Zlib;
    constexpr std::size_t kHeader = 2;
    constexpr std::size_t kTrailer = 4;
    if (ownCheck) {
        if (compressed.size() < kHeader) {
            error = "zlib stream cut short (ends before its last block)";
            return false;
        }
        error = ZlibHeaderError(reinterpret_cast<const unsigned char*>(compressed.data()));
        if (!error.empty()) return false;
        // From here on, positions count from the start of the deflate data, and the bytes left at
        // its end include the trailer.
        compressed.remove_prefix(kHeader);
    }
    z_stream strm{};
    // Raw mode keeps zlib from expecting a header or computing a checksum; the other formats keep
    // zlib's own checks.
    if (inflateInit2(&strm, ownCheck ? WindowBits(ZlibFormat::Raw, true) : WindowBits(format, true)) != Z_OK)
        throw std::bad_alloc();
    std::size_t inPos = 0;
    const auto* in = reinterpret_cast<const Bytef*>(compressed.data());
    auto* target = reinterpret_cast<Bytef*>(out);
    bool ok = false;
    for (;;) {
        if (strm.avail_in == 0 && inPos < compressed.size()) {
            strm.next_in = const_cast<Bytef*>(in) + inPos;
            strm.avail_in = static_cast<uInt>(std::min(kMaxSlice, compressed.size() - inPos));
            inPos += strm.avail_in;
        }
        strm.next_out = target + written;
        strm.avail_out = static_cast<uInt>(std::min(kMaxSlice, capacity - written));
        const uInt before = strm.avail_out;
        // With the whole input at hand and room for the whole output, Z_FINISH lets zlib skip
        // keeping its sliding window.
        const bool last = inPos == compressed.size() && capacity - written <= kMaxSlice;
        // Z_FINISH may return Z_BUF_ERROR when the stream did not end in this call; the branch
        // below then tells a full buffer from cut input.
        const int rc = inflate(&strm, last ? Z_FINISH : Z_NO_FLUSH);
        written += before - strm.avail_out;

        if (rc == Z_STREAM_END) {
            std::size_t left = strm.avail_in + (compressed.size() - inPos);
            if (ownCheck) {
                if (left < kTrailer) {
                    error = "zlib stream cut short (ends before its last block)";
                    break;
                }
                // The deflate data ended `left` bytes before the end, so the big-endian checksum
                // starts there: with 100 bytes and 4 left, at offset 96.
                const auto* trailer =
                    reinterpret_cast<const unsigned char*>(compressed.data()) + (compressed.size() - left);
                const std::uint32_t stored = (std::uint32_t{trailer[0]} << 24) |
                                             (std::uint32_t{trailer[1]} << 16) |
                                             (std::uint32_t{trailer[2]} << 8) | trailer[3];
                // Adler-32 starts from 1, which is also the checksum of an empty output. Trailing
                // bytes are looked at only after this matches.
                if (Adler32(1, reinterpret_cast<const unsigned char*>(out), written) != stored) {
                    error = "damaged zlib stream: incorrect data check";
                    break;
                }
                left -= kTrailer;
            }
            if (left == 0)
                ok = true;
            else
                error = "zlib stream followed by " + std::to_string(left) + " trailing byte(s)";
            break;
        }
        if (rc == Z_OK || rc == Z_BUF_ERROR) {
            // A full slice is no failure while the caller's buffer has room: the next round offers
            // the following slice.
            if (strm.avail_out == 0) {
                if (written < capacity) continue;
                error = "zlib stream larger than the " + std::to_string(capacity) + "-byte buffer";
                break;
            }
            if (strm.avail_in == 0 && inPos == compressed.size()) {
                error = "zlib stream cut short (ends before its last block)";
                break;
            }
            continue;
        }
        if (rc == Z_MEM_ERROR) {
            inflateEnd(&strm);
            throw std::bad_alloc();
        }
        if (rc == Z_NEED_DICT)
            error = "zlib stream needs a preset dictionary";
        else
            error = std::string("damaged zlib stream: ") + (strm.msg ? strm.msg : "data error");
        break;
    }
    inflateEnd(&strm);
    return ok;
}

}  // namespace engine::codec
