#pragma once

#include <string>
#include <vector>

// The text ids (numbers) that a text lookup was asked for and that the text table lacked: each
// showed as its id. The text check reads them.
namespace TextMisses {

void Note(const std::string& id);
// In number order, each once.
std::vector<std::string> Ids();
void Clear();

}  // namespace TextMisses
