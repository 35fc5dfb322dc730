#pragma once

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/TempFolder.h"

namespace engine::io::test {

// The shared temporary folder, named for these tests.
class TempFolder : public testsupport::TempFolder {
public:
    TempFolder() : testsupport::TempFolder("engine_io_tests") {}
};

// Names of the entries directly in `folder`, to spot leftover temporaries.
inline std::vector<std::string> EntryNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine::io::test
