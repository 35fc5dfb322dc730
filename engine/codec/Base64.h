#pragma once

#include <string>
#include <string_view>

#include "engine/codec/DecodeResult.h"

namespace engine::codec {

// Base64, standard alphabet (RFC 4648 section 4, "+/"), always padded with '='.
// No line breaks are added.
std::string Base64Encode(std::string_view bytes);

// Strict padded Base64 decode, with these rules:
//  - ASCII whitespace (space, \t, \n, \v, \f, \r) is skipped anywhere, so
//    wrapped (MIME/PEM-style) text decodes;
//  - any other character outside the alphabet fails ("bad Base64 character");
//  - '=' only as the last one or two characters of the last 4-character group,
//    and nothing but whitespace after it, else it fails ("bad Base64 padding");
//  - a character count (whitespace not counted) that is not a multiple of 4
//    fails ("truncated Base64"): unpadded input is rejected, though `data` then
//    holds all of it decoded, so a caller who accepts unpadded text can use it;
//  - unused low bits in the last group are ignored (as most decoders do).
// On failure `data` holds every whole byte carried by the characters before the
// fault.
DecodeResult Base64Decode(std::string_view text);

}  // namespace engine::codec
