/*
 * Checks the store address against the settings' host list, then hands it to the external browser.
 * Open relies on IsAllowed, which reduces both the address and the list entries to a bare host
 * with HostOf, so the two sides compare in one form.
 */
#include "core/StorePage.h"

#include <algorithm>
#include <cctype>

#include "core/LocalData.h"
#include "engine/io/Log.h"
#include "engine/io/Settings.h"
#include "engine/services/WebView.h"

namespace {

// The host of an https address (lower case, without port or brackets); empty when none.
std::string HostOf(std::string_view address) {
    // The address must already carry the https prefix, since substr throws on a shorter text;
    // IsAllowed checks this first and puts the prefix before list entries.
    std::string_view rest = address.substr(std::string_view("https://").size());
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (!rest.empty() && rest.front() == '[') {
        rest = rest.substr(1, rest.find(']') - 1);
    } else {
        rest = rest.substr(0, rest.find(':'));
    }
    std::string host(rest);
    std::transform(host.begin(), host.end(), host.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return host;
}

}  // namespace

bool StorePage::IsAllowed(std::string_view address) {
    if (!engine::services::IsHttpsAddressWithHost(address)) return false;
    const std::string host = HostOf(address);
    const nlohmann::json& settings = engine::io::Settings::Global().Json();
    const auto hosts = settings.find("storeHosts");
    // A missing list, or one that is not an array, allows nothing.
    if (hosts == settings.end() || !hosts->is_array()) return false;
    // Hosts must match whole, so a subdomain needs its own entry; port and letter case play no
    // part.
    return std::any_of(hosts->begin(), hosts->end(), [&host](const nlohmann::json& entry) {
        return entry.is_string() && HostOf("https://" + entry.get<std::string>()) == host;
    });
}

bool StorePage::Open() {
    const std::string& address = LocalData::marketURL;
    if (!IsAllowed(address)) {
        engine::Log::Warning("store page: not an https address on a store host; not opened");
        return false;
    }
    return engine::services::WebView::Current().OpenExternal(address);
}
