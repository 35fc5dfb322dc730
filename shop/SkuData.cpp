/*
 * Formats a product's price as plain text and passes product queries on to a lookup plugged in at
 * run time. That one lookup is shared by the whole process, so SetLookup replaces it for every
 * caller of Find.
 */
#include "shop/SkuData.h"

#include <cstdio>
#include <string_view>
#include <utility>

namespace {

SkuData::Lookup& LookupSlot() {
    static SkuData::Lookup lookup;
    return lookup;
}

// Groups the whole part of a plain decimal text ("-1234.50") in threes with ','.
std::string GroupThousands(std::string_view fixed) {
    std::string out;
    size_t at = 0;
    if (!fixed.empty() && fixed[0] == '-') {
        out.push_back('-');
        at = 1;
    }
    size_t wholeEnd = fixed.find('.', at);
    if (wholeEnd == std::string_view::npos) wholeEnd = fixed.size();
    const std::string_view whole = fixed.substr(at, wholeEnd - at);
    for (size_t i = 0; i < whole.size(); ++i) {
        // A comma goes in wherever a multiple of three digits is still to come: 1234567 gets one
        // before the 2 and one before the 5.
        if (i > 0 && (whole.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(whole[i]);
    }
    out.append(fixed.substr(wholeEnd));
    return out;
}

}  // namespace

std::string SkuData::comsumePrice() const {
    if (price_amount_micros == 0) return symbolPrice;
    const float value = static_cast<float>(price_amount_micros) / 1000000.0f;
    // 12,500,000 micros leave 0.5 and print as "12.50"; 12,000,000 leave 0 and print as "12".
    const float fraction = value - static_cast<float>(price_amount_micros / 1000000);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, fraction > 0.00001f ? "%.2f" : "%.0f", static_cast<double>(value));
    return GroupThousands(buffer);
}

void SkuData::SetLookup(Lookup lookup) {
    LookupSlot() = std::move(lookup);
}

const SkuData* SkuData::Find(const std::string& storeId) {
    const Lookup& lookup = LookupSlot();
    // Calling an empty std::function would throw, so an unplugged lookup is caught here.
    return lookup ? lookup(storeId) : nullptr;
}

void SkuData::ResetForTests() {
    LookupSlot() = nullptr;
}
