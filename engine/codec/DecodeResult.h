#pragma once

#include <string>

namespace engine::codec {

// Outcome of every codec step that can fail (AES, Base64 decode, inflate).
// `data` always holds what was produced before the failure, so a caller may use
// or drop a partial result; `error` says why it failed (empty when ok).
struct DecodeResult {
    std::string data;
    bool ok = false;
    std::string error;

    explicit operator bool() const { return ok; }
};

}  // namespace engine::codec
