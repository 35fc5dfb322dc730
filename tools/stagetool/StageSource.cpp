/*
 * Builds the file and JSON pointer pairs that say where a source value sits: each step down
 * returns a new, longer origin, and the text forms put it before a message.
 */
#include "tools/stagetool/StageSource.h"

SourceOrigin SourceOrigin::Key(std::string_view key) const {
    return {file, pointer + "/" + EscapeToken(key)};
}

SourceOrigin SourceOrigin::Index(size_t index) const {
    return {file, pointer + "/" + std::to_string(index)};
}

SourceOrigin SourceOrigin::Below(std::string_view relativePointer) const {
    return {file, pointer + std::string(relativePointer)};
}

std::string SourceOrigin::Describe() const {
    return file.string() + ": " + (pointer.empty() ? "/" : pointer);
}

std::string SourceOrigin::Problem(std::string_view message) const {
    return Describe() + ": " + std::string(message);
}

std::string SourceOrigin::EscapeToken(std::string_view key) {
    std::string token;
    token.reserve(key.size());
    for (const char c : key) {
        // One pass over the characters, so an added '~' is not escaped again: "a/b~c" becomes
        // "a~1b~0c".
        if (c == '~') {
            token += "~0";
        } else if (c == '/') {
            token += "~1";
        } else {
            token += c;
        }
    }
    return token;
}
