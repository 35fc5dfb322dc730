#pragma once

// The process-wide holder of the client state. Tests call Reset.
class LocalData {
public:
    // The server's highest open chapter; -1 for no limit.
    static inline int maxChapter = -1;

    static void Reset() { maxChapter = -1; }
};
