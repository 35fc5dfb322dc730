#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "ui/UI_VIEW.h"

namespace engine::io {
class CommandLine;
}
class UIPnlView;

// `game --headless --popup NAME [--popup-data FILE] [--apply-replies DIR | --login] [--dump-state]
// [--frames N] [--trace F] [--dump-ui] [--screenshot F] [--window]`: shows one popup as the game
// would and runs until nothing animates and no request is in flight (or for --frames frames).
//
// NAME is a view name (UI_VIEW member: its preparing call runs with the data, then the view shows)
// or a popup type (queued through the popup queue as a record). The data file is a JSON object:
// the record {"type", "title", "message", "buttonType", "add_info", "url", "actionType",
// "actionData"}, or what a view's preparing call reads. The client state comes from a folder of
// reply envelopes (as the state tool applies them) or a login to the configured server. Exit 0
// when the run ends idle, 1 when it does not within the frame limit (3000 frames), 2 for a bad
// command line, a bad name or an unreadable data file.
class PopupTool {
public:
    static bool Wants(const engine::io::CommandLine& commandLine);
    static int Run(const engine::io::CommandLine& commandLine, std::ostream& out, std::ostream& err);

    // A view's preparing call: reads the data, prepares the view and shows it; false with the
    // reason when the data does not fit. Views without one are queued as a record of their popup
    // type when they have one, else shown with the popup options.
    using Preparer = std::function<bool(const nlohmann::json& data, std::string& error)>;
    static void RegisterPreparer(UI_VIEW view, Preparer preparer);

    // The record of a data file's fields (missing fields stay empty; "add_info" values must be
    // text); nullopt with the reason when a field has the wrong type.
    static std::optional<struct PopupData> RecordFromJson(const nlohmann::json& data, std::string& error);
    // Opens NAME as the tool does, in the current world (the view manager and the popup queue
    // made on demand). 0 when it opened, 2 with the reason for a bad name or data.
    static int Open(const std::string& name, const nlohmann::json& data, std::string& error);
    // True while a view animates, a show waits, the loading indicator shows or a request is in
    // flight.
    static bool Busy();
    // Busy, or a view still settling what it shows (the stage popup's friends strip, up to its
    // overtaken sequence's end; the ranking's list, the shops' rows being built; the pause menu's
    // column flying up): the run ends only once this has stopped.
    static bool Settling();
};
