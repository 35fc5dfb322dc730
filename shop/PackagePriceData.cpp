/*
 * Keeps the package catalogue as a list of key and package pairs whose order is the display order.
 * SetParsing fills it by repeatedly picking the smallest order left, and PackageSort rearranges it
 * by the same method with sold-out packages at the end. The lookups walk the list from the front,
 * so the first match wins.
 */
#include "shop/PackagePriceData.h"

#include <algorithm>
#include <climits>

namespace {

// The smallest order among the packages, or INT_MAX for none.
int SmallestOrder(const PackagePriceData::PackageList& packages) {
    int smallest = INT_MAX;
    for (const auto& [key, package] : packages)
        smallest = std::min(smallest, package.order);
    return smallest;
}

}  // namespace

void PackagePriceData::SetParsing(std::map<std::string, P_PackageInfo>& packages) {
    PackageList listed;
    listed.reserve(packages.size());
    for (auto& [key, package] : packages)
        listed.emplace_back(key, std::move(package));
    // The values have been moved out, so the emptied shells are dropped here.
    packages.clear();
    SetParsing(listed);
}

void PackagePriceData::SetParsing(PackageList& packages) {
    _dicData.clear();
    int wanted = 0;
    while (!packages.empty()) {
        // Taking the first match keeps packages of equal order in their given sequence. Orders 2,
        // 0, 1 are picked as 0, 1, 2.
        const auto found = std::find_if(packages.begin(), packages.end(),
                                        [wanted](const auto& entry) { return entry.second.order == wanted; });
        if (found != packages.end()) {
            _dicData.push_back(std::move(*found));
            packages.erase(found);
        }
        // From the second pass on, the wanted order exists in the list, so each pass removes one
        // entry and the loop ends.
        wanted = SmallestOrder(packages);
    }
}

void PackagePriceData::PackageSort() {
    PackageList left = std::move(_dicData);
    _dicData.clear();
    PackageList soldOut;
    constexpr int kMaxPasses = 51;
    int wanted = 0;
    // The first pass looks for order 0 and is spent even when no package has it: orders 1 to 51
    // place only 50 packages, while 0 to 50 place all 51.
    for (int pass = 0; pass < kMaxPasses && !left.empty(); ++pass) {
        const auto found = std::find_if(left.begin(), left.end(),
                                        [wanted](const auto& entry) { return entry.second.order == wanted; });
        if (found != left.end()) {
            // Any text other than "1" counts as sold out.
            if (found->second.available == "1")
                _dicData.push_back(std::move(*found));
            else
                soldOut.push_back(std::move(*found));
            left.erase(found);
        }
        wanted = SmallestOrder(left);
    }
    if (!left.empty()) return;
    for (auto& entry : soldOut)
        _dicData.push_back(std::move(entry));
}

// The pointer leads into the catalogue, so it must not be kept across SetParsing or PackageSort.
const P_PackageInfo* PackagePriceData::GetPackageInfo(std::string_view key) const {
    for (const auto& [entryKey, package] : _dicData) {
        if (entryKey == key) return &package;
    }
    return nullptr;
}

std::string PackagePriceData::GetPackageName(std::string_view key) const {
    const P_PackageInfo* package = GetPackageInfo(key);
    return package ? package->name : std::string();
}

std::string PackagePriceData::GetFinePriceID(std::string_view storeId) const {
    if (storeId.empty()) return {};
    for (const auto& [key, package] : _dicData) {
        if (package.pcode == storeId) return key;
    }
    return {};
}

// Changes only the mark; the package keeps its place until PackageSort runs. An unknown key
// changes nothing.
void PackagePriceData::SetBuySuccess(std::string_view key) {
    for (auto& [entryKey, package] : _dicData) {
        if (entryKey == key) {
            static const std::string kSoldOut = "0";
            package.available = kSoldOut;
            return;
        }
    }
}

std::vector<std::string> PackagePriceData::GetListPcode() const {
    std::vector<std::string> codes;
    for (const auto& [key, package] : _dicData) {
        if (!package.pcode.empty()) codes.push_back(package.pcode);
    }
    return codes;
}
