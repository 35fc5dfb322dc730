#pragma once

#include <string>
#include <vector>

// One key/value entry of a tuning section, as stored in the file.
struct VariableEntry {
    std::string key;
    std::string value;

    bool operator==(const VariableEntry&) const = default;
};

// One named tuning section: its entries in file order.
struct VariableSection {
    std::string name;
    std::vector<VariableEntry> entries;

    bool operator==(const VariableSection&) const = default;
};
