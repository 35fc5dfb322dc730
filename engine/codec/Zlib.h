#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/codec/DecodeResult.h"

namespace engine::codec {

// Stream framing for Deflate / Inflate.
enum class ZlibFormat {
    Zlib,  // RFC 1950: 2-byte header, Adler-32 trailer (the default)
    Raw,   // RFC 1951: bare deflate data, no header, no checksum
    Gzip,  // RFC 1952: gzip header, CRC-32 trailer
    Auto,  // Inflate: detect a zlib or gzip header (not raw). Deflate: writes Zlib.
};

// Compresses `bytes`. `level` is zlib's: 0 (store) .. 9 (smallest), -1 the
// default (6); values outside are clamped.
std::string Deflate(std::string_view bytes, ZlibFormat format = ZlibFormat::Zlib, int level = -1);

// Decompresses one stream. Fails, with `data` holding what was decoded before,
// on a damaged stream (bad header, bad code, bad checksum), on a stream cut
// short, and on bytes left over after the end of the stream (`data` is then the
// whole stream's output).
// The output buffer starts at `expectedSize` when given (e.g. a size stored in a
// file header: then no byte is copied twice, as with zlib's uncompress()), else
// at a guess of 4x the input, and doubles when full, so any output costs linear
// time. A wrong `expectedSize` only costs speed; it is capped at deflate's
// largest ratio (1032:1) so a bogus header cannot force a huge allocation.
DecodeResult Inflate(std::string_view compressed, ZlibFormat format = ZlibFormat::Zlib,
                     std::size_t expectedSize = 0);

// Decompresses one whole stream into a caller's buffer of `capacity` bytes (which need not be
// initialised), in a single pass without growing or copying. The same checks as Inflate; an
// output that does not fit the buffer fails too ("larger than"). `written` is the byte count
// produced, also on failure.
bool InflateInto(std::string_view compressed, ZlibFormat format, char* out, std::size_t capacity,
                 std::size_t& written, std::string& error);

}  // namespace engine::codec
