#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Gui.h"

namespace engine::ui {

// The kinds of a console entry: the log's own kinds, and Commend for entries that carry an
// action of the program's own.
enum class LogKind : int { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4, Commend = 99 };
std::string_view LogKindName(LogKind kind);

struct LogEntry {
    int count = 1;
    LogKind logType = LogKind::Log;
    std::string condition;
    std::string stacktrace;
    // Run when the entry is selected; the console's list is cleared after it.
    std::function<void()> action;
};

// The on-screen log console: every line of the engine log while it is enabled (errors as Error,
// warnings as Warning, the rest as Log), an equal entry counted on its first one, and entries
// the program adds. Closed, it draws nothing; F1 (or Open) opens it over the screen with the
// rows "Close", "Clear", older and newer pages and the counts per kind, the entries as buttons
// and the selected entry's text below. Selecting an entry calls onSelect; an entry with an action
// runs it and empties the list. Texts that look like a secret's value (after "token",
// "password", "secret", "key" or "session" and ':' or '=') are masked.
class LogConsole : public GuiBehaviour {
public:
    // Called once each time the console is enabled.
    std::function<void()> onEnabled;
    // Asked every frame for entries to add (the program's queued commands).
    std::function<std::vector<LogEntry>()> takeEntries;
    // Called when an entry is selected, before its action runs.
    std::function<void(const LogEntry&)> onSelect;

    LogConsole() = default;
    ~LogConsole() override;

    // The most entries kept; the oldest go first.
    static constexpr size_t kMaxEntries = 1000;

    void Open() { _show = true; }
    void Close() { _show = false; }
    bool isShown() const { return _show; }

    void Add(LogEntry entry);
    void AddLog(LogKind kind, std::string_view condition, std::string_view stacktrace = {});
    const std::vector<LogEntry>& entries() const { return _entries; }
    int CountOf(LogKind kind) const;
    void Clear();
    // Selects the entry at a place of the list (see the class comment); false past the end.
    bool Select(size_t index);
    // The selected entry's text, empty when none is selected.
    const std::string& selectedText() const { return _selectedText; }

    static std::string MaskSecrets(std::string_view text);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnGUI() override;

private:
    void TakePending();

    std::vector<LogEntry> _entries;
    std::string _selectedText;
    bool _show = false;
    // Rows scrolled back from the newest.
    size_t _scroll = 0;
    uint64_t _observer = 0;
    std::mutex _pendingMutex;
    std::vector<LogEntry> _pending;
};

}  // namespace engine::ui
