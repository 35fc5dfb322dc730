#include "engine/codec/Zlib.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <new>

namespace engine::codec {
namespace {

// zlib counts in uInt: feed and drain big buffers in slices of this size.
constexpr std::size_t kMaxSlice = UINT_MAX;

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
    out.resize(deflateBound(&strm, static_cast<uLong>(bytes.size())));
    std::size_t inPos = 0, outPos = 0;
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
        rc = deflate(&strm, inPos == bytes.size() ? Z_FINISH : Z_NO_FLUSH);
        outPos += before - strm.avail_out;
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
            const std::size_t left = strm.avail_in + (compressed.size() - inPos);
            if (left == 0)
                result.ok = true;
            else
                result.error = "zlib stream followed by " + std::to_string(left) + " trailing byte(s)";
            break;
        }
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
    out.resize(outPos);
    return result;
}

}  // namespace engine::codec
