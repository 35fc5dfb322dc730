/*
 * Holds the listeners in one static table keyed by notification name. Add and RemoveIf change it,
 * while the header's Broadcast copies a name's entries through Listeners, tests each with IsLive
 * before calling it, and ends with Purge. Entries are shared between the table and such copies, so
 * setting removed on one also reaches a broadcast that is already running.
 */
#include "app/Messenger.h"

#include "app/MessengerHelper.h"
#include "engine/io/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace messenger_detail {

std::string DescribeTypes(std::initializer_list<const std::type_info*> types) {
    std::string text = "(";
    bool first = true;
    for (const std::type_info* type : types) {
        if (!first) text += ", ";
        text += engine::DemangledTypeName(*type);
        first = false;
    }
    return text + ")";
}

}  // namespace messenger_detail

struct Messenger::State {
    // The listeners of one name and the argument list they all take.
    struct Table {
        std::type_index signature = typeid(void);
        Messenger::Describe describe = nullptr;
        std::vector<std::shared_ptr<Entry>> entries;
    };
    // The transparent std::less<> lets find take a string_view without building a std::string.
    std::map<std::string, Table, std::less<>> tables;
    // Cleanup leaves this counter alone, so an id kept from before it cannot match a later
    // listener.
    ListenerId lastId = 0;
    engine::Ref<MessengerHelper> helper;
};

Messenger::State& Messenger::GetState() {
    static State state;
    return state;
}

// Purging comes first because it may erase the table: if the one bool listener of a name has lost
// its owner, a listener taking text is then accepted and sets the new argument list.
Messenger::ListenerId Messenger::Add(std::string_view name, std::type_index signature, Describe describe,
                                     std::shared_ptr<Entry> entry) {
    // Listeners whose owners are gone no longer hold the name's argument list.
    Purge(name);
    State& state = GetState();
    auto found = state.tables.find(name);
    if (found != state.tables.end() && found->second.signature != signature) {
        engine::Log::Error("listener of '", name, "' takes ", describe(), " but its listeners take ",
                           found->second.describe(), "; not added");
        return 0;
    }
    if (found == state.tables.end()) {
        found = state.tables.emplace(std::string(name), State::Table{}).first;
        found->second.signature = signature;
        found->second.describe = describe;
    }
    EnsureHelper();
    // Incrementing first makes 1 the first id and leaves 0 to mean "not added".
    entry->id = ++state.lastId;
    const ListenerId id = entry->id;
    found->second.entries.push_back(std::move(entry));
    return id;
}

void Messenger::RemoveListener(std::string_view name, ListenerId id) {
    if (id == 0) return;
    RemoveIf(name, [id](const Entry& entry) { return entry.id == id; });
}

// Removes the first live match only, so a method registered twice needs two removals. The flag is
// set before Purge because a running broadcast may still hold the entry in its copy.
void Messenger::RemoveIf(std::string_view name, const std::function<bool(const Entry&)>& match) {
    State& state = GetState();
    const auto found = state.tables.find(name);
    if (found == state.tables.end()) return;
    for (const std::shared_ptr<Entry>& entry : found->second.entries)
        if (!entry->removed && match(*entry)) {
            entry->removed = true;
            break;
        }
    Purge(name);
}

bool Messenger::Listeners(std::string_view name, std::type_index signature, Describe describe,
                          std::vector<std::shared_ptr<Entry>>& out) {
    State& state = GetState();
    const auto found = state.tables.find(name);
    if (found == state.tables.end()) return false;
    if (found->second.signature != signature) {
        engine::Log::Error("broadcast of '", name, "' carries ", describe(), " but its listeners take ",
                           found->second.describe(), "; not sent");
        return false;
    }
    // Handlers may add or remove listeners, even erase this table, so the caller iterates over a
    // copy. It can include entries whose owner is already gone.
    out = found->second.entries;
    return !out.empty();
}

bool Messenger::IsLive(const Entry& entry) {
    if (entry.removed) return false;
    // Without a life token an entry stays live until it is removed explicitly.
    return !entry.life || entry.life->alive;
}

void Messenger::Purge(std::string_view name) {
    State& state = GetState();
    const auto found = state.tables.find(name);
    if (found == state.tables.end()) return;
    std::erase_if(found->second.entries, [](const std::shared_ptr<Entry>& entry) { return !IsLive(*entry); });
    // Dropping the empty name also frees its argument list for the next listener.
    if (found->second.entries.empty()) state.tables.erase(found);
}

void Messenger::Cleanup() {
    State& state = GetState();
    // Clearing the map alone would not stop a running broadcast from calling the rest of its copy.
    for (auto& [name, table] : state.tables)
        for (const std::shared_ptr<Entry>& entry : table.entries)
            entry->removed = true;
    state.tables.clear();
}

size_t Messenger::ListenerCount(std::string_view name) {
    State& state = GetState();
    const auto found = state.tables.find(name);
    if (found == state.tables.end()) return 0;
    size_t count = 0;
    for (const std::shared_ptr<Entry>& entry : found->second.entries)
        if (IsLive(*entry)) ++count;
    return count;
}

void Messenger::ResetForTests() {
    Cleanup();
    GetState().helper.reset();
}

void Messenger::EnsureHelper() {
    State& state = GetState();
    if (state.helper) return;
    // With no world yet the listener is still added, and the next Add tries again.
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return;
    if (MessengerHelper* existing = world->FindObjectOfType<MessengerHelper>()) {
        state.helper = existing;
        return;
    }
    engine::GameObject* object = engine::GameObject::Create("MessengerHelper");
    state.helper = object->AddComponent<MessengerHelper>();
}
