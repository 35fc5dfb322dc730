/*
 * Collects missed ids in one process-wide set that drops repeats and sorts them as numbers.
 */
#include "ui/TextMisses.h"

#include <set>

namespace TextMisses {

namespace {

struct ByNumber {
    bool operator()(const std::string& a, const std::string& b) const {
        // Shorter ids come first, so "9" precedes "10"; this is number order for ids without
        // leading zeros.
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    }
};

std::set<std::string, ByNumber>& MissedTextIds() {
    static std::set<std::string, ByNumber> ids;
    return ids;
}

}  // namespace

void Note(const std::string& id) {
    MissedTextIds().insert(id);
}

std::vector<std::string> Ids() {
    return {MissedTextIds().begin(), MissedTextIds().end()};
}

void Clear() {
    MissedTextIds().clear();
}

}  // namespace TextMisses
