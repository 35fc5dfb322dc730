#pragma once

#include <map>
#include <string>

#include "devtools/ReplayData.h"

// One board snapshot of the replay tool: its running number, the seconds since the app started
// when it was written, and its pieces by replay index.
class ReplayDataGroup {
public:
    // A snapshot's fixed head: replay index, time and entry count.
    static constexpr size_t kHeadBytes = 12;

    int _replayIndex = 0;
    float _time = 0.0f;
    std::map<int, ReplayData> _save;

    // The snapshot as the file holds it (without its length).
    std::string GetByteData() const;
    // Reads a snapshot's bytes; false (and the snapshot left empty) when a length or count runs
    // past them. An entry whose key is already present is dropped.
    bool FromBytesData(std::string_view bytes);
    // True when every entry of this snapshot is under the same key in the other and equal there.
    bool Compare(const ReplayDataGroup& other) const;
};
