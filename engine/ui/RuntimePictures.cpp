/*
 * Keeps a process-wide table from names to shared pictures, which the static methods fill, query
 * and empty without any locking.
 */
#include "engine/ui/RuntimePictures.h"

#include <unordered_map>
#include <utility>

namespace engine::ui {

namespace {

std::unordered_map<std::string, std::shared_ptr<const Picture>>& Table() {
    static std::unordered_map<std::string, std::shared_ptr<const Picture>> table;
    return table;
}

}  // namespace

void RuntimePictures::Put(const std::string& name, std::shared_ptr<const Picture> picture) {
    // A null picture erases the name, so the table never holds null entries.
    if (!picture) {
        Remove(name);
        return;
    }
    Table()[name] = std::move(picture);
}

void RuntimePictures::Remove(const std::string& name) {
    Table().erase(name);
}

// Returns shared ownership, so a picture stays valid for its holder after Remove or Clear.
std::shared_ptr<const Picture> RuntimePictures::Find(const std::string& name) {
    const auto found = Table().find(name);
    return found == Table().end() ? nullptr : found->second;
}

std::size_t RuntimePictures::Count() {
    return Table().size();
}

void RuntimePictures::Clear() {
    Table().clear();
}

}  // namespace engine::ui
