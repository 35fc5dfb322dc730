#pragma once

#include <algorithm>
#include <vector>

#include "engine/scene/Object.h"

class Candy;

// The controller's lists of pieces are lists of weak handles; these are the small operations
// they share.
namespace CandyRefList {

using CandyRef = engine::Ref<Candy>;

inline bool Contains(const std::vector<CandyRef>& list, const Candy* candy) {
    return std::any_of(list.begin(), list.end(), [candy](const CandyRef& ref) { return ref.get() == candy; });
}

// Removes the first handle to the piece, if any.
inline void EraseFirst(std::vector<CandyRef>& list, const Candy* candy) {
    const auto found =
        std::find_if(list.begin(), list.end(), [candy](const CandyRef& ref) { return ref.get() == candy; });
    if (found != list.end()) list.erase(found);
}

}  // namespace CandyRefList
