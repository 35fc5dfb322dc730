#pragma once

// One passage of a piece through a wormhole: the entrance and exit cells, how many columns the
// piece had moved when it passed, and the wormhole passed. A piece keeps a list of them.
struct WarpInfo {
    int _enterColumn = 0;
    int _enterRow = 0;
    int _exitColumn = 0;
    int _exitRow = 0;
    int _movedColumn = 0;
    int _wormholeIndex = 0;

    WarpInfo() = default;
    WarpInfo(int enterRow, int enterColumn, int exitRow, int exitColumn, int movedColumn, int wormholeIndex)
        : _enterColumn(enterColumn),
          _enterRow(enterRow),
          _exitColumn(exitColumn),
          _exitRow(exitRow),
          _movedColumn(movedColumn),
          _wormholeIndex(wormholeIndex) {}

    bool operator==(const WarpInfo&) const = default;
};
