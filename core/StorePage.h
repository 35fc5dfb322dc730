#pragma once

#include <string>
#include <string_view>

// The store page (`LocalData::marketURL`, from the server's connect reply). It is outside
// input: it opens only through the platform's external browser, only as an https address with
// a host, and only on a host of the settings' store list ("storeHosts").
class StorePage {
public:
    // Whether the address may open: https with a host that the settings' store list names.
    static bool IsAllowed(std::string_view address);
    // Opens LocalData::marketURL when it is allowed; false (and a warning) when it is not.
    static bool Open();
};
