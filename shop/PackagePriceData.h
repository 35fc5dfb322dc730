#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "net/Payloads.h"

// The package catalogue: the game server's packages by package key (the server product code), in
// display order. Filled from the reply field pkg_price_data; not saved.
class PackagePriceData {
public:
    // Package key to package, in display order.
    using PackageList = std::vector<std::pair<std::string, P_PackageInfo>>;

    // The key of the row that offers a rewarded video instead of a purchase.
    static constexpr std::string_view pakageADKey = "PACKAGEAD";

    // Replaces the catalogue with the given packages in ascending order: one pass per package
    // moves the first entry whose order is the wanted one (0 in the first pass, then the smallest
    // left), so equal orders keep the given order and an order 0 comes before negative ones. The
    // given packages are emptied. A map is walked in key order; the list form keeps the order in
    // which the reply listed them.
    void SetParsing(std::map<std::string, P_PackageInfo>& packages);
    void SetParsing(PackageList& packages);
    // Re-orders in place: on sale ("1") first, then sold out, each in ascending order, by the same
    // passes, at most 51 of them. When packages are left after the 51st pass only the on-sale
    // packages placed so far stay; the rest are dropped until the next reply.
    void PackageSort();

    // The catalogue itself, in display order.
    const PackageList& GetPackageInfo() const { return _dicData; }
    // The package of a key, or null.
    const P_PackageInfo* GetPackageInfo(std::string_view key) const;
    std::string_view GetPakageADKey() const { return pakageADKey; }
    // A new empty package (not the catalogue's "PACKAGEAD" entry).
    P_PackageInfo GetADPackgaInfo() const { return P_PackageInfo{}; }
    bool IsPackagePriceData(std::string_view key) const { return GetPackageInfo(key) != nullptr; }
    // Always true (the lobby shop icon asks before showing itself).
    bool IsPackagePriceData() const { return true; }
    // The package's name text id, or the empty text.
    std::string GetPackageName(std::string_view key) const;
    // The key of the first package, in display order, whose pcode equals the store product id
    // exactly; the empty text when none (an empty pcode never matches).
    std::string GetFinePriceID(std::string_view storeId) const;
    // Marks the package sold out ("0") when the key is present.
    void SetBuySuccess(std::string_view key);
    // Every non-empty pcode in display order, duplicates kept.
    std::vector<std::string> GetListPcode() const;

private:
    PackageList _dicData;
};
