/*
 * Shows the log on screen and keeps a bounded list of entries for it. While enabled, an observer
 * queues log lines under a lock; Update moves them into the list on its own thread, adds those
 * from takeEntries, and toggles the view on F1. Lines from the observer, takeEntries and AddLog
 * all go through Add, which masks, merges and limits them. OnGUI draws one page of the list, and a
 * click on a row goes to Select.
 */
#include "engine/ui/LogConsole.h"

#include <algorithm>
#include <regex>

#include "engine/io/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Input.h"

namespace engine::ui {

namespace {

// Each row button is drawn 4 units lower than this, which leaves the gap between rows.
constexpr float kRowHeight = 46.0f;
constexpr float kTopRow = 64.0f;
constexpr float kDetailHeight = 260.0f;

LogKind KindOfLevel(LogLevel level) {
    switch (level) {
        case LogLevel::Error:
            return LogKind::Error;
        case LogLevel::Warning:
            return LogKind::Warning;
        // The observer thus yields just Error, Warning and Log; the other kinds come in through
        // AddLog or takeEntries.
        default:
            return LogKind::Log;
    }
}

Color KindColor(LogKind kind) {
    switch (kind) {
        case LogKind::Error:
        case LogKind::Assert:
        case LogKind::Exception:
            return {1.0f, 0.45f, 0.4f, 1.0f};
        case LogKind::Warning:
            return {1.0f, 0.85f, 0.35f, 1.0f};
        case LogKind::Commend:
            return {0.55f, 0.85f, 1.0f, 1.0f};
        case LogKind::Log:
            break;
    }
    return Color::White();
}

}  // namespace

std::string_view LogKindName(LogKind kind) {
    switch (kind) {
        case LogKind::Error:
            return "Error";
        case LogKind::Assert:
            return "Assert";
        case LogKind::Warning:
            return "Warning";
        case LogKind::Log:
            return "Log";
        case LogKind::Exception:
            return "Exception";
        case LogKind::Commend:
            return "Commend";
    }
    return "";
}

std::string LogConsole::MaskSecrets(std::string_view text) {
    // The first group keeps the name, separator and opening quote; the second, the value, runs to
    // a space, quote, comma, semicolon, ampersand or closing brace. So "token=abc&x=1" becomes
    // "token=***&x=1". The name may end a longer word: "monkey=3" is masked too. Being static, the
    // pattern is built once.
    static const std::regex secret(
        R"(((?:token|password|passwd|secret|session|key)[A-Za-z_]*["']?\s*[:=]\s*["']?)([^\s"',;&}]+))",
        std::regex::icase);
    return std::regex_replace(std::string(text), secret, "$1***");
}

void LogConsole::OnEnable() {
    GuiBehaviour::OnEnable();
    // 0 means no observer, so enabling twice does not register a second one.
    if (_observer == 0) {
        // Lines may come from any thread; they wait under the lock for the next frame.
        LogConsole* console = this;
        // The observer holds a bare pointer to the console, so both OnDisable and the destructor
        // have to remove it. It touches only the queue, since the list itself has no lock.
        _observer = Log::AddObserver([console](LogLevel level, std::string_view message) {
            std::lock_guard<std::mutex> lock(console->_pendingMutex);
            LogEntry entry;
            entry.logType = KindOfLevel(level);
            entry.condition = std::string(message);
            entry.stacktrace = entry.condition;
            console->_pending.push_back(std::move(entry));
        });
    }
    if (onEnabled) onEnabled();
}

LogConsole::~LogConsole() {
    if (_observer != 0) Log::RemoveObserver(_observer);
}

void LogConsole::OnDisable() {
    if (_observer != 0) Log::RemoveObserver(_observer);
    // Back to 0, so that the next OnEnable registers again and the destructor does not remove it
    // twice.
    _observer = 0;
    GuiBehaviour::OnDisable();
}

void LogConsole::TakePending() {
    std::vector<LogEntry> pending;
    {
        std::lock_guard<std::mutex> lock(_pendingMutex);
        // Swapping keeps the lock short: masking and merging run after it is released, and a line
        // logged meanwhile can still be queued.
        pending.swap(_pending);
    }
    for (LogEntry& entry : pending)
        Add(std::move(entry));
}

void LogConsole::Add(LogEntry entry) {
    // Masking comes before the comparison, so "key=1" and "key=2" both become "key=***" and share
    // one entry.
    entry.condition = MaskSecrets(entry.condition);
    entry.stacktrace = MaskSecrets(entry.stacktrace);
    // An entry with an action is not merged, as Select must run its own action. A repeat adds to
    // the count of the earlier entry, which keeps its place in the list.
    if (!entry.action) {
        for (LogEntry& e : _entries)
            if (!e.action && e.logType == entry.logType && e.condition == entry.condition &&
                e.stacktrace == entry.stacktrace) {
                e.count += entry.count;
                return;
            }
    }
    _entries.push_back(std::move(entry));
    // A call adds one entry at most, so dropping the oldest one is enough to hold the limit.
    if (_entries.size() > kMaxEntries) _entries.erase(_entries.begin());
}

void LogConsole::AddLog(LogKind kind, std::string_view condition, std::string_view stacktrace) {
    LogEntry entry;
    entry.logType = kind;
    entry.condition = std::string(condition);
    entry.stacktrace = std::string(stacktrace.empty() ? condition : stacktrace);
    Add(std::move(entry));
}

int LogConsole::CountOf(LogKind kind) const {
    int n = 0;
    for (const LogEntry& e : _entries)
        if (e.logType == kind) n += e.count;
    return n;
}

void LogConsole::Clear() {
    _entries.clear();
    _selectedText.clear();
    _scroll = 0;
}

bool LogConsole::Select(size_t index) {
    if (index >= _entries.size()) return false;
    // A copy, because onSelect or the action may change the list and leave a reference dangling.
    const LogEntry entry = _entries[index];
    _selectedText = entry.stacktrace;
    if (onSelect) onSelect(entry);
    if (entry.action) {
        entry.action();
        Clear();
    }
    return true;
}

void LogConsole::Update() {
    // Runs while the view is hidden too, so the queue does not grow until it is opened.
    TakePending();
    if (takeEntries)
        for (LogEntry& entry : takeEntries())
            Add(std::move(entry));
    if (Input::GetKeyUp(Key::F1)) _show = !_show;
}

void LogConsole::OnGUI() {
    if (!_show) return;
    const float width = static_cast<float>(Screen::width());
    const float height = static_cast<float>(Screen::height());
    GuiStyle button;
    button.fontSize = 24;
    Gui::Box({0.0f, 0.0f, width, height});
    // The top bar has six columns: one for each of the four buttons and two for the counts.
    const float third = width / 6.0f;
    if (Gui::Button({4.0f, 8.0f, third - 8.0f, kTopRow - 16.0f}, "Close", button)) _show = false;
    if (Gui::Button({third + 4.0f, 8.0f, third - 8.0f, kTopRow - 16.0f}, "Clear", button)) Clear();
    const float listTop = kTopRow;
    const float listBottom = height - kDetailHeight;
    // At a height of 1080 the list spans 64 to 820, which gives 16 whole rows. At least one is
    // kept, so paging still moves on a low screen.
    const size_t rows = static_cast<size_t>(std::max(1.0f, (listBottom - listTop) / kRowHeight));
    // _scroll counts entries skipped from the newest. The button is tested first so that it is
    // drawn even on the last page. With 40 entries and 16 rows, _scroll goes 0, 16, 32 and stops
    // there.
    if (Gui::Button({2.0f * third + 4.0f, 8.0f, third - 8.0f, kTopRow - 16.0f}, "Older", button) &&
        _scroll + rows < _entries.size())
        _scroll += rows;
    if (Gui::Button({3.0f * third + 4.0f, 8.0f, third - 8.0f, kTopRow - 16.0f}, "Newer", button))
        _scroll = _scroll > rows ? _scroll - rows : 0;
    GuiStyle counts;
    counts.fontSize = 20;
    counts.alignment = GuiTextAnchor::UpperLeft;
    Gui::Label(
        {4.0f * third + 4.0f, 10.0f, 2.0f * third - 8.0f, kTopRow - 16.0f},
        "Log " + std::to_string(CountOf(LogKind::Log)) + "  Warning " +
            std::to_string(CountOf(LogKind::Warning)) + "  Error " +
            std::to_string(CountOf(LogKind::Error) + CountOf(LogKind::Exception) + CountOf(LogKind::Assert)),
        counts);

    // The newest entries that fit, newest at the bottom.
    const size_t total = _entries.size();
    // With 40 entries, 16 rows and _scroll at 16, entries 8 to 23 show. Both tests keep the
    // unsigned subtraction from wrapping below 0.
    const size_t end = total > _scroll ? total - _scroll : 0;
    const size_t begin = end > rows ? end - rows : 0;
    GuiStyle row;
    row.fontSize = 20;
    row.alignment = GuiTextAnchor::UpperLeft;
    for (size_t i = begin; i < end; ++i) {
        const LogEntry& e = _entries[i];
        std::string text = e.logType == LogKind::Commend
                               ? "> " + e.condition
                               : "[" + std::string(LogKindName(e.logType)) + "] " + e.condition;
        if (e.count > 1) text += "  (" + std::to_string(e.count) + ")";
        row.textColor = KindColor(e.logType);
        const float y = listTop + kRowHeight * static_cast<float>(i - begin);
        if (Gui::Button({8.0f, y, width - 16.0f, kRowHeight - 4.0f}, text, row)) {
            Select(i);
            break;  // the list may have been cleared
        }
    }
    GuiStyle detail;
    detail.fontSize = 20;
    detail.wordWrap = true;
    detail.alignment = GuiTextAnchor::UpperLeft;
    // Drawn after the rows, so a click shows its text in the same call.
    Gui::Label({8.0f, listBottom + 8.0f, width - 16.0f, kDetailHeight - 16.0f}, _selectedText, detail);
}

}  // namespace engine::ui
