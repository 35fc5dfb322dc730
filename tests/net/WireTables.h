#pragma once

// The protocol's records key by key, written out independently of the record headers, so that
// the tests compare the records against the protocol rather than against themselves.
//
// A key list is "key:type key:type ...", the type being text, int, long, list<X>, map<X> (text
// keys) or the name of a payload record.

#include <string>
#include <string_view>
#include <vector>

namespace wiretest {

// One request and reply pair: names, path, and the keys beyond the bases'.
struct PairTableRow {
    std::string_view request;
    std::string_view reply;
    std::string_view path;
    std::string_view requestKeys;
    std::string_view replyKeys;
};

// The 31 pairs, in the protocol's order.
const std::vector<PairTableRow>& PairTable();

// Every key of a record by its name (base keys included); empty for an unknown name.
std::string RecordKeysText(std::string_view record);

}  // namespace wiretest
