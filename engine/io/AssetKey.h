#pragma once

#include <string_view>

namespace engine::io {

// Whether a name taken from data (an icon, sprite, texture, skeletal, effect, clip or art name)
// is a plain asset key: 1 to 128 characters of letters, digits, '_', '-' and '.' (and ' ' when
// allowSpaces), not beginning with '.', and without "..". Names with path separators, drive or
// scheme prefixes, or parent steps are refused, so such data can only name assets, never files.
bool IsAssetKey(std::string_view name, bool allowSpaces = false);

// A relative name made of asset keys joined by single '/' ("spine/lobby/15_a"): never empty,
// never absolute, no empty part, no parent step, at most 512 characters. Content files name
// bundles, patch-list entries and packaged resources this way.
bool IsAssetKeyPath(std::string_view name);

}  // namespace engine::io
