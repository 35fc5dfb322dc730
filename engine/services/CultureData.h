#pragma once

#include <span>
#include <string_view>

namespace engine::services {

// One specific culture (language and region) with its region's currency.
struct CultureCurrency {
    std::string_view culture;      // "en-US"
    std::string_view isoCurrency;  // "USD"
    std::string_view symbol;       // "$"
};

// The specific cultures this build knows, in the platform's order (by culture name).
std::span<const CultureCurrency> SpecificCultureCurrencies();

}  // namespace engine::services
