/*
 * Reads a source file and the files it includes into one StageSource, keeping with each list item
 * the file and pointer it came from. Load starts the recursion in LoadFile, which parses a file,
 * loads its includes depth first and then hands its own members to Merge. All of them add to the
 * same StageSource and stop at the first error, so after a failure it may be partly filled. The
 * chain of open files exists to detect include cycles.
 */
#include "tools/stagetool/SourceLoader.h"

#include <algorithm>
#include <set>
#include <system_error>

#include "engine/io/Files.h"
#include "tools/stagetool/SourceObject.h"

namespace {

constexpr int kMaxVersion = 9999;

// Follows the parser's events to know the JSON pointer of the member being read, and notes the
// first member that an object holds twice (the parser itself keeps only the last one).
class DuplicateFinder {
public:
    // Returns true for every event, which tells the parser to keep the value; the finder only
    // watches.
    bool operator()(int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        switch (event) {
            case Event::object_start:
                frames_.push_back({false, 0, {}, {}});
                break;
            case Event::array_start:
                frames_.push_back({true, 0, {}, {}});
                break;
            case Event::key: {
                Frame& frame = frames_.back();
                frame.key = parsed.get<std::string>();
                // The frame's key is set before the check, so Pointer names the repeated member
                // itself: {"a":[{"b":1,"b":2}]} gives /a/0/b. Later duplicates do not replace the
                // first.
                if (!frame.keys.insert(frame.key).second && duplicate_.empty()) duplicate_ = Pointer();
                break;
            }
            case Event::object_end:
            case Event::array_end:
                // The closed container is popped first, so that ValueDone counts it as one
                // finished item of its parent.
                frames_.pop_back();
                ValueDone();
                break;
            case Event::value:
                ValueDone();
                break;
        }
        return true;
    }

    const std::string& duplicate() const { return duplicate_; }

private:
    // One open object or array. Arrays use index, the position of the item being read; objects use
    // key and the set of keys seen so far.
    struct Frame {
        bool array;
        size_t index;
        std::string key;
        std::set<std::string> keys;
    };

    void ValueDone() {
        // Only arrays advance here; in an object the next key event moves the position.
        if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
    }

    std::string Pointer() const {
        std::string pointer;
        for (const Frame& frame : frames_)
            pointer +=
                "/" + (frame.array ? std::to_string(frame.index) : SourceOrigin::EscapeToken(frame.key));
        return pointer;
    }

    std::vector<Frame> frames_;
    std::string duplicate_;
};

std::string WithoutExceptionTag(std::string_view what) {
    // nlohmann's messages start with "[json.exception.parse_error.101] ".
    if (!what.empty() && what.front() == '[') {
        // Without a closing "] " the message is kept whole; otherwise the bracket and the space
        // after it go too.
        const size_t end = what.find("] ");
        if (end != std::string_view::npos) what.remove_prefix(end + 2);
    }
    return std::string(what);
}

// Gives different spellings of one path the same value, so that a/../b.json and b.json compare
// equal in the cycle check. If the file system cannot resolve the path, it is only tidied as text.
std::filesystem::path Identity(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(file, ec);
    return ec ? file.lexically_normal() : canonical;
}

// Appends to what earlier files left in out, each item with its own indexed origin. An empty list
// is accepted and adds nothing; a value that is not a list leaves out unchanged.
bool AppendList(const nlohmann::json& list, const SourceOrigin& origin, std::vector<SourceValue>& out,
                std::string& error) {
    if (!list.is_array()) {
        error = origin.Problem("is not a list");
        return false;
    }
    for (size_t i = 0; i < list.size(); ++i)
        out.push_back({list[i], origin.Index(i)});
    return true;
}

}  // namespace

std::optional<nlohmann::json> SourceLoader::Parse(std::string_view text, std::string& error) {
    DuplicateFinder finder;
    nlohmann::json root;
    try {
        // The parser takes its callback by value, so without std::ref the duplicate would be noted
        // in a copy and finder would stay empty.
        root = nlohmann::json::parse(text.begin(), text.end(), std::ref(finder));
    } catch (const nlohmann::json::exception& e) {
        error = WithoutExceptionTag(e.what());
        return std::nullopt;
    }
    if (!finder.duplicate().empty()) {
        error = finder.duplicate() + ": is given twice in its object";
        return std::nullopt;
    }
    return root;
}

bool SourceLoader::Load(const std::filesystem::path& file, StageSource& source, std::string& error) {
    std::vector<std::filesystem::path> chain;
    if (!LoadFile(file, chain, source, error)) return false;
    // Checked only after the whole tree is merged, because the version may stand in the main file
    // or in an included one.
    if (!source.hasVersion) {
        error = file.string() + ": no file of the source sets \"version\" (the format version)";
        return false;
    }
    return true;
}

bool SourceLoader::LoadFile(const std::filesystem::path& file, std::vector<std::filesystem::path>& chain,
                            StageSource& source, std::string& error) {
    const std::filesystem::path identity = Identity(file);
    // The chain holds only the files whose includes are being loaded, from the main file down to
    // the direct includer. A file reached again by a separate branch is therefore no cycle: it is
    // loaded and merged a second time.
    if (std::find(chain.begin(), chain.end(), identity) != chain.end()) {
        error = file.string() + ": is included by itself (through " + chain.back().string() + ")";
        return false;
    }
    const std::optional<std::string> bytes = engine::io::ReadFile(file);
    if (!bytes) {
        error = file.string() + ": cannot be read";
        return false;
    }
    std::string parseError;
    const std::optional<nlohmann::json> root = Parse(*bytes, parseError);
    if (!root) {
        error = file.string() + ": " + parseError;
        return false;
    }
    const SourceOrigin origin{file, ""};
    if (!SourceObject::IsObject(*root, origin, error)) return false;
    // Recorded before the includes are followed, so files lists an includer ahead of its included
    // files, while the merged items come in the opposite order.
    source.files.push_back(file);

    if (const auto include = root->find("include"); include != root->end()) {
        const SourceOrigin at = origin.Key("include");
        if (!include->is_array()) {
            error = at.Problem("is not a list of file names");
            return false;
        }
        // Must be on the chain before any child loads, or a file that includes itself would
        // recurse without end.
        chain.push_back(identity);
        for (size_t i = 0; i < include->size(); ++i) {
            std::string name;
            if (!SourceObject::ReadText((*include)[i], at.Index(i), name, error)) return false;
            // Names are relative to the folder of the including file, not to the working
            // directory.
            const std::filesystem::path child = file.parent_path() / name;
            // Tested here as well as in LoadFile, so that the error points at the include entry
            // instead of the absent file.
            if (!engine::io::Exists(child)) {
                error = at.Index(i).Problem("\"" + name + "\" cannot be read");
                return false;
            }
            if (!LoadFile(child, chain, source, error)) return false;
        }
        // Leaves the chain as it was for the caller's next include. The error returns above skip
        // this, which is harmless as they end the whole load.
        chain.pop_back();
    }
    // Own members come last: if a.json includes b.json, the stages of b.json precede those of
    // a.json.
    return Merge(*root, file, source, error);
}

bool SourceLoader::Merge(const nlohmann::json& root, const std::filesystem::path& file, StageSource& source,
                         std::string& error) {
    const SourceOrigin origin{file, ""};
    for (const auto& [key, value] : root.items()) {
        const SourceOrigin at = origin.Key(key);
        // LoadFile has already followed the includes; the key is passed over so that it does not
        // reach the unknown member error.
        if (key == "include") continue;
        if (key == "version") {
            // One version serves the whole tree, so a second one is refused even if it is the same
            // number. The message names the file that set the first.
            if (source.hasVersion) {
                error =
                    at.Problem("the format version is set already in " + source.versionOrigin.file.string());
                return false;
            }
            if (!SourceObject::ReadInt(value, at, 0, kMaxVersion, source.version, error)) return false;
            source.hasVersion = true;
            source.versionOrigin = at;
        } else if (key == "stages") {
            if (!AppendList(value, at, source.stages, error)) return false;
        } else if (key == "tuning") {
            if (!AppendList(value, at, source.tuning, error)) return false;
        } else if (key == "skip") {
            if (!AppendList(value, at, source.skip, error)) return false;
        } else if (key == "texts") {
            if (!value.is_object()) {
                error = at.Problem("is not an object of language codes");
                return false;
            }
            for (const auto& [code, sections] : value.items()) {
                // Languages are matched by code across files, so sections for one code from
                // several files gather in one entry, whose own origin stays the first place that
                // named it.
                auto language = std::find_if(source.texts.begin(), source.texts.end(),
                                             [&](const SourceLanguage& known) { return known.code == code; });
                if (language == source.texts.end()) {
                    source.texts.push_back({code, at.Key(code), {}});
                    // push_back may move the vector's storage, so the iterator is taken anew.
                    language = source.texts.end() - 1;
                }
                if (!AppendList(sections, at.Key(code), language->sections, error)) return false;
            }
        } else {
            // Unknown members are errors, so a misspelt key stops the load instead of silently
            // losing its content.
            error = at.Problem(
                "is not a member of a stage source (include, version, stages, texts, tuning, skip)");
            return false;
        }
    }
    return true;
}
