/*
 * Recognises PNG and JPEG data by its first bytes, reads its size from the headers alone, decodes
 * it to tightly packed RGBA rows, and encodes such rows as PNG. ReadPictureSize and DecodePicture
 * both go through SniffPictureFormat first, so the format specific code behind them starts from
 * data whose signature matched. Decoding is left to SDL_image, while the PNG writer assembles its
 * chunks here and takes the compression from codec::Deflate.
 */
#include "engine/render/PictureCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "engine/codec/Zlib.h"

namespace engine::render {

namespace {

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

// Joins count bytes, highest first: 0x01 0x02 gives 258. There is no bounds check, so the caller
// must have made sure that at + count lies within the data.
std::uint32_t ReadBigEndian(std::string_view bytes, size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return value;
}

std::optional<PictureSize> PngSize(std::string_view bytes) {
    // Signature, then the IHDR chunk: length, "IHDR", width, height.
    if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") return std::nullopt;
    return PictureSize{static_cast<int>(ReadBigEndian(bytes, 16, 4)),
                       static_cast<int>(ReadBigEndian(bytes, 20, 4))};
}

// Expects data that begins with the two-byte start marker, which SniffPictureFormat has matched,
// so the walk starts at offset 2. Every pass moves forward by at least one byte, and running out
// of data without a frame header ends in nullopt.
std::optional<PictureSize> JpegSize(std::string_view bytes) {
    // Walks the markers to the first start-of-frame (C0..CF except C4, C8 and CC).
    size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (static_cast<unsigned char>(bytes[at]) != 0xFF) return std::nullopt;
        const unsigned char marker = static_cast<unsigned char>(bytes[at + 1]);
        // A marker may be preceded by extra 0xFF fill bytes; step over one and look again.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        // These markers stand alone with no length field, so reading one would take unrelated
        // bytes for a length.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2;
            continue;
        }
        // The length counts its own two bytes but not the marker, hence the minimum of 2 and the
        // step of 2 + length: a segment at 2 with length 16 puts the next marker at 20.
        const size_t length = ReadBigEndian(bytes, at + 2, 2);
        if (length < 2) return std::nullopt;
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Marker, length and precision take five bytes, then come height and width with two
            // each, nine in all. Height is stored first.
            if (at + 9 > bytes.size()) return std::nullopt;
            return PictureSize{static_cast<int>(ReadBigEndian(bytes, at + 7, 2)),
                               static_cast<int>(ReadBigEndian(bytes, at + 5, 2))};
        }
        at += 2 + length;
    }
    return std::nullopt;
}

// The table is built on the first call and reused afterwards. Bytes go through unsigned char
// because a negative char would sign-extend and disturb the upper bits.
std::uint32_t Crc32(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char ch : bytes)
        crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void PutBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFFu));
}

// The length field counts the data alone, while the checksum covers the type and the data, which
// is why the two are joined in body first.
void PutChunk(std::string& out, std::string_view type, std::string_view data) {
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    std::string body(type);
    body.append(data);
    out.append(body);
    PutBigEndian(out, Crc32(body));
}

}  // namespace

PictureFormat SniffPictureFormat(std::string_view bytes) {
    if (bytes.substr(0, kPngSignature.size()) == kPngSignature) return PictureFormat::Png;
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF)
        return PictureFormat::Jpeg;
    return PictureFormat::None;
}

std::optional<PictureSize> ReadPictureSize(std::string_view bytes) {
    switch (SniffPictureFormat(bytes)) {
        case PictureFormat::Png:
            return PngSize(bytes);
        case PictureFormat::Jpeg:
            return JpegSize(bytes);
        case PictureFormat::None:
            break;
    }
    return std::nullopt;
}

std::optional<ui::Picture> DecodePicture(std::string_view bytes) {
    const PictureFormat format = SniffPictureFormat(bytes);
    // SDL_RWFromConstMem takes its size as an int, so larger input is refused before the cast.
    if (format == PictureFormat::None || bytes.size() > static_cast<size_t>(INT32_MAX)) return std::nullopt;
    IMG_Init(format == PictureFormat::Png ? IMG_INIT_PNG : IMG_INIT_JPG);
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!source) return std::nullopt;
    SDL_Surface* loaded = format == PictureFormat::Png ? IMG_LoadPNG_RW(source) : IMG_LoadJPG_RW(source);
    SDL_RWclose(source);
    if (!loaded) return std::nullopt;
    // RGBA32 names the byte order in memory, R first on any endianness, which is the layout
    // ui::Picture holds.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return std::nullopt;
    ui::Picture picture;
    picture.width = rgba->w;
    picture.height = rgba->h;
    const size_t row = static_cast<size_t>(rgba->w) * 4;
    picture.rgba.resize(row * static_cast<size_t>(rgba->h));
    SDL_LockSurface(rgba);
    // Copied row by row, as the surface's pitch may include padding that the picture must not
    // have.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(picture.rgba.data() + row * static_cast<size_t>(y),
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<size_t>(rgba->pitch) * static_cast<size_t>(y),
                    row);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return picture;
}

std::optional<std::string> EncodePng(const ui::Picture& picture) {
    const size_t row = static_cast<size_t>(picture.width) * 4;
    // The pixel buffer must match the dimensions exactly, since the loop below reads row bytes for
    // each line unchecked.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() != row * static_cast<size_t>(picture.height))
        return std::nullopt;
    std::string raw;
    // Each row gains one filter byte: a 2 x 2 picture takes 2 * (8 + 1) = 18 bytes before
    // compression.
    raw.reserve((row + 1) * static_cast<size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y) {
        raw.push_back('\0');  // no filter
        raw.append(reinterpret_cast<const char*>(picture.rgba.data()) + row * static_cast<size_t>(y), row);
    }
    std::string header;
    PutBigEndian(header, static_cast<std::uint32_t>(picture.width));
    PutBigEndian(header, static_cast<std::uint32_t>(picture.height));
    // The explicit length is needed because the literal contains zero bytes, at which a plain C
    // string would end.
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
    std::string out(kPngSignature);
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", codec::Deflate(raw));
    PutChunk(out, "IEND", {});
    return out;
}

}  // namespace engine::render
