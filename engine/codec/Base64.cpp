/*
 * Turns bytes into padded Base64 text and back. A table built at compile time maps every byte
 * value to its sextet or to a negative marker, so the decoder classifies a character with one
 * lookup. Decoding takes clean groups of four in a tight loop and falls back to single characters
 * for whitespace, padding and faults, going back to the loop once a group is complete. Each
 * failure path keeps the bytes decoded so far.
 */
#include "engine/codec/Base64.h"

#include <array>
#include <cstdint>

namespace engine::codec {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Markers must stay negative: sextets are 0..63, so the sign alone tells them apart.
constexpr std::int8_t kInvalid = -1;
constexpr std::int8_t kSpace = -2;
constexpr std::int8_t kPad = -3;

constexpr std::array<std::int8_t, 256> MakeTable() {
    std::array<std::int8_t, 256> table{};
    for (auto& entry : table)
        entry = kInvalid;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    for (unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'})
        table[c] = kSpace;
    table['='] = kPad;
    return table;
}
constexpr auto kTable = MakeTable();

// Writes the whole bytes carried by `count` (0..3) pending sextets in `acc` at out[n].
void FlushPartial(char* out, std::size_t& n, std::uint32_t acc, int count) {
    // Two sextets hold 12 bits, one byte and 4 spare bits; three hold 18, two bytes and 2 spare. A
    // single sextet has only 6 bits, so nothing is written for it.
    if (count == 2) {
        out[n++] = static_cast<char>(acc >> 4);
    } else if (count == 3) {
        out[n++] = static_cast<char>(acc >> 10);
        out[n++] = static_cast<char>(acc >> 2);
    }
}

std::string Describe(unsigned char c) {
    if (c >= 0x20 && c < 0x7f) return std::string("'") + static_cast<char>(c) + "'";
    static constexpr char kHex[] = "0123456789abcdef";
    return std::string("byte 0x") + kHex[c >> 4] + kHex[c & 0x0f];
}

}  // namespace

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.resize((bytes.size() + 2) / 3 * 4);
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t i = 0, o = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = (std::uint32_t{in[i]} << 16) | (std::uint32_t{in[i + 1]} << 8) | in[i + 2];
        out[o++] = kAlphabet[(v >> 18) & 63];
        out[o++] = kAlphabet[(v >> 12) & 63];
        out[o++] = kAlphabet[(v >> 6) & 63];
        out[o++] = kAlphabet[v & 63];
    }
    // One or two bytes remain, with the missing ones taken as zero: "M" (0x4d) gives sextets 19
    // and 16, hence "TQ==".
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        std::uint32_t v = std::uint32_t{in[i]} << 16;
        if (rest == 2) v |= std::uint32_t{in[i + 1]} << 8;
        out[o++] = kAlphabet[(v >> 18) & 63];
        out[o++] = kAlphabet[(v >> 12) & 63];
        out[o++] = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out[o++] = '=';
    }
    return out;
}

DecodeResult Base64Decode(std::string_view text) {
    DecodeResult result;
    std::string& out = result.data;
    // At most three bytes per four characters, plus two from a cut-off last group.
    out.resize(text.size() / 4 * 3 + 3);
    char* const o = out.data();
    std::size_t n = 0;
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    // Trims the buffer to the n bytes written, so pending sextets must be flushed before this is
    // called.
    const auto fail = [&](std::string error) {
        out.resize(n);
        result.error = std::move(error);
        return result;
    };

    std::uint32_t acc = 0;
    int count = 0;    // sextets in the current group
    int padNeed = 0;  // '=' still expected to close the padded group
    bool padded = false;

    std::size_t i = 0;
    while (i < size) {
        // Whole groups of four alphabet characters, the usual case, four at a time.
        if (count == 0 && !padded) {
            for (; i + 4 <= size; i += 4) {
                const int a = kTable[in[i]], b = kTable[in[i + 1]], c = kTable[in[i + 2]],
                          d = kTable[in[i + 3]];
                // One negative entry makes the whole OR negative. Since i has not moved, the code
                // below rereads this group character by character.
                if ((a | b | c | d) < 0) break;
                const auto v = static_cast<std::uint32_t>((a << 18) | (b << 12) | (c << 6) | d);
                o[n++] = static_cast<char>(v >> 16);
                o[n++] = static_cast<char>(v >> 8);
                o[n++] = static_cast<char>(v);
            }
            // The loop above may have used up the input, and in[i] would then read past its end.
            if (i >= size) break;
        }
        const auto c = in[i];
        const std::int8_t v = kTable[c];
        const std::size_t at = i++;
        if (v == kSpace) continue;
        const auto where = [at] { return " at offset " + std::to_string(at); };
        // After the first '=' only whitespace, already skipped, and the '=' still owed are
        // accepted.
        if (padded) {
            if (v == kPad && padNeed > 0) {
                --padNeed;
                continue;
            }
            return fail(v == kPad ? "bad Base64 padding: too many '='" + where()
                                  : "bad Base64 padding: " + Describe(c) + " after '='" + where());
        }
        if (v == kInvalid) {
            FlushPartial(o, n, acc, count);
            return fail("bad Base64 character " + Describe(c) + where());
        }
        if (v == kPad) {
            FlushPartial(o, n, acc, count);
            if (count < 2) return fail("bad Base64 padding: '=' too early in a group" + where());
            padded = true;
            // "TQ==" has count 2 at its first '=' and needs 1 more; "TWE=" has count 3 and needs
            // none.
            padNeed = 4 - count - 1;
            continue;
        }
        acc = (acc << 6) | static_cast<std::uint32_t>(v);
        if (++count == 4) {
            o[n++] = static_cast<char>(acc >> 16);
            o[n++] = static_cast<char>(acc >> 8);
            o[n++] = static_cast<char>(acc);
            acc = 0;
            count = 0;
        }
    }
    if (padded && padNeed > 0) return fail("bad Base64 padding: group cut short after '='");
    // A padded group leaves count nonzero, hence the test of padded. Unpadded "TWE" fails here
    // with count 3, after "Ma" has been flushed.
    if (!padded && count != 0) {
        FlushPartial(o, n, acc, count);
        return fail("truncated Base64: " + std::to_string(count) +
                    " character(s) left over after the last group");
    }
    out.resize(n);
    result.ok = true;
    return result;
}

}  // namespace engine::codec
