/*
 * Holds a constant table that pairs culture names with a currency code and symbol, and exposes it
 * as a read-only span. Rows are ordered by culture name, and each name occurs once.
 */
#include "engine/services/CultureData.h"

#include <array>

namespace engine::services {

namespace {

// A compiled-in subset of the common culture data: the markets the game ships to and their
// neighbours.
constexpr std::array<CultureCurrency, 48> kCultures{{
    {"ar-AE", "AED", "د.إ.\u200f"}, {"ar-SA", "SAR", "ر.س.\u200f"}, {"cs-CZ", "CZK", "Kč"},
    {"da-DK", "DKK", "kr."},        {"de-AT", "EUR", "€"},          {"de-CH", "CHF", "CHF"},
    {"de-DE", "EUR", "€"},          {"el-GR", "EUR", "€"},          {"en-AU", "AUD", "$"},
    {"en-CA", "CAD", "$"},          {"en-GB", "GBP", "£"},          {"en-IE", "EUR", "€"},
    {"en-IN", "INR", "₹"},          {"en-NZ", "NZD", "$"},          {"en-PH", "PHP", "₱"},
    {"en-SG", "SGD", "$"},          {"en-US", "USD", "$"},          {"en-ZA", "ZAR", "R"},
    {"es-AR", "ARS", "$"},          {"es-CL", "CLP", "$"},          {"es-CO", "COP", "$"},
    {"es-ES", "EUR", "€"},          {"es-MX", "MXN", "$"},          {"es-PE", "PEN", "S/"},
    {"fi-FI", "EUR", "€"},          {"fr-BE", "EUR", "€"},          {"fr-CH", "CHF", "CHF"},
    {"fr-FR", "EUR", "€"},          {"he-IL", "ILS", "₪"},          {"hu-HU", "HUF", "Ft"},
    {"id-ID", "IDR", "Rp"},         {"it-IT", "EUR", "€"},          {"ja-JP", "JPY", "￥"},
    {"ko-KR", "KRW", "₩"},          {"ms-MY", "MYR", "RM"},         {"nb-NO", "NOK", "kr"},
    {"nl-NL", "EUR", "€"},          {"pl-PL", "PLN", "zł"},         {"pt-BR", "BRL", "R$"},
    {"pt-PT", "EUR", "€"},          {"ro-RO", "RON", "RON"},        {"ru-RU", "RUB", "₽"},
    {"sv-SE", "SEK", "kr"},         {"th-TH", "THB", "฿"},          {"tr-TR", "TRY", "₺"},
    {"vi-VN", "VND", "₫"},          {"zh-CN", "CNY", "¥"},          {"zh-TW", "TWD", "$"},
}};

}  // namespace

// The span views static storage, so it stays valid for the whole run and copies nothing. Codes and
// symbols repeat: a search for EUR from the front stops at de-AT, while "$" belongs to USD, AUD,
// CAD and others. The array size is explicit, so a row added without raising 48 does not compile,
// and a removed one leaves a blank entry at the end of the span.
std::span<const CultureCurrency> SpecificCultureCurrencies() {
    return kCultures;
}

}  // namespace engine::services
