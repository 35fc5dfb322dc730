#pragma once

#include <string_view>

// Whether a name taken from downloaded data (an icon, sprite, texture or skeletal asset name) is
// a plain asset key: 1 to 128 characters of letters, digits, '_', '-' and '.', not beginning
// with '.', and without "..". Names with path separators, drive or scheme prefixes, or parent
// steps are refused, so such data can only name assets, never files.
bool IsAssetKey(std::string_view name);
