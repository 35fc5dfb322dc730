/*
 * Shared static helpers for text, numbers, clocks, dates, files, scene objects and board geometry,
 * most of them pure functions of their arguments. The exceptions go through one process-wide
 * UtilState, which holds screen sizes, the currency cache, the clock offset and replaceable hooks.
 * Hooks fall back to a built-in source where there is one, so callers work before a hook is
 * installed. Text that is counted or cut by character is decoded to code points first and encoded
 * again afterwards. File calls by folder and name pass through Resolve, which keeps the result
 * under a base folder, before they reach the engine's file layer.
 */
#include "core/Util.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>
#include <system_error>

#include "app/BuildSetting.h"
#include "core/CandyConstData.h"
#include "core/ConfigManager.h"
#include "core/IngameConstData.h"
#include "devtools/DebugManager.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/Log.h"
#include "engine/services/CultureData.h"
#include "engine/services/DeviceInfo.h"
#include "ui/LocalizedString.h"

namespace {

// ---- Static state ---------------------------------------------------------------------------

struct UtilState {
    // Size in UI units. MakeScreenSize and SetScreenSize both write it.
    engine::Vector2 localScreenSize;
    // Local size times the UI root's scale. Only MakeScreenSize computes it, so SetScreenSize
    // leaves the previous value in place.
    engine::Vector2 worldScreenSize;
    // Currency code (upper case) -> symbol, "" when no culture has one.
    std::map<std::string, std::string, std::less<>> currencySymbolsCache;
    // May be unset, and may also return nullopt when set. In both cases GetCurrentUTCTime falls
    // back to the device clock.
    Util::ServerClockSource serverClock;
    // Replaces the system clock when set. deviceClockOffset is still added to what it returns.
    std::function<int64_t()> deviceClock;
    // Seconds added to the device clock (time spent away in a simulated pause).
    int64_t deviceClockOffset = 0;
    // When set, it answers text lookups in place of LocalizedString.
    Util::LanguageTextSource languageText;
    // Turns a resource path into a template to copy. Without it, creating an object by path fails
    // and returns null.
    Util::TemplateLoader templateLoader;
    // When unset, IsIPhoneX reads the DebugManager flag instead.
    std::function<bool()> iPhoneX;
    // There is no fallback for this one: without it OpenWebView logs a warning and opens nothing.
    Util::WebViewOpener webViewOpener;
};

// The static is built on first call, so code that runs during static initialisation elsewhere can
// already use it. Its construction is thread-safe by the language, but the members have no lock,
// so callers must not change hooks while another thread reads them.
UtilState& State() {
    static UtilState state;
    return state;
}

// ---- Plain text helpers ---------------------------------------------------------------------

bool IsAsciiWhite(char c) {
    // The range from tab to carriage return also covers line feed, vertical tab and form feed.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Returns a view into the caller's buffer, so that buffer must outlive the result. Text that is
// all white space ends as an empty view.
std::string_view TrimAscii(std::string_view text) {
    while (!text.empty() && IsAsciiWhite(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsAsciiWhite(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Works byte by byte. Bytes of multi-byte UTF-8 characters lie outside a to z and pass through
// unchanged, so the text stays well formed.
std::string AsciiUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = AsciiUpper(c);
    return out;
}

// Splits at any of the separators, keeping empty fields.
std::vector<std::string_view> SplitAny(std::string_view text, std::string_view separators) {
    // The parts are views into the text, so the text must outlive them.
    std::vector<std::string_view> parts;
    size_t begin = 0;
    // The loop runs one step past the end so that the last field is emitted too. Empty text
    // therefore gives one empty field, and callers may read parts[0] without a check. Splitting
    // "a--b" at '-' gives "a", "" and "b".
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || separators.find(text[i]) != std::string_view::npos) {
            parts.push_back(text.substr(begin, i - begin));
            begin = i + 1;
        }
    }
    return parts;
}

// ---- UTF-8 ----------------------------------------------------------------------------------

constexpr char32_t kReplacement = 0xFFFD;

// Decodes UTF-8; every byte that does not start a well-formed sequence (encoded surrogates,
// overlong forms and values above U+10FFFF included) becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    // Each byte yields at most one code point, so the byte count is an upper bound and the string
    // does not reallocate.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        size_t length = 0;
        char32_t cp = 0;
        // Smallest value that needs this sequence length. A smaller decoded value means an
        // overlong form, which is refused below: C0 80 decodes to 0, under the minimum of 0x80.
        char32_t minimum = 0;
        if ((b0 & 0xE0) == 0xC0) {
            length = 2;
            cp = b0 & 0x1F;
            minimum = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            length = 3;
            cp = b0 & 0x0F;
            minimum = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            length = 4;
            cp = b0 & 0x07;
            minimum = 0x10000;
        }
        // A length of 0 means the byte cannot lead a sequence. The bounds test must come before
        // the loop, which reads up to length - 1 bytes ahead.
        bool ok = length > 0 && i + length <= text.size();
        for (size_t k = 1; ok && k < length; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            if ((b & 0xC0) != 0x80) ok = false;
            // Each continuation byte adds six low bits. For C3 A9 the lead gives 3, and 3 * 64 +
            // 0x29 is 0xE9.
            cp = (cp << 6) | (b & 0x3F);
        }
        if (ok && (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(kReplacement);
            // Step over one byte only, so that a valid character straight after a broken lead byte
            // is still found. A truncated E2 82 at the end of the text gives two replacement
            // characters.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += length;
    }
    return out;
}

// Surrogates and values above U+10FFFF are written as U+FFFD, so the output is well-formed UTF-8
// whatever the input. The UTF-16 and UTF-32 converters rely on this for their bad units. Example:
// U+20AC takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    // A starting size that is exact for ASCII; the string grows when characters need more bytes.
    out.reserve(text.size());
    for (const char32_t cp : text)
        AppendUtf8(out, cp);
    return out;
}

// White space as the platform's text rules know it.
bool IsUnicodeWhite(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

std::u32string_view TrimUnicode(std::u32string_view text) {
    while (!text.empty() && IsUnicodeWhite(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsUnicodeWhite(text.back()))
        text.remove_suffix(1);
    return text;
}

// Bytes that are not valid UTF-8 come back as U+FFFD, so the result can differ from the input in
// more than its ends.
std::string TrimUnicode(std::string_view text) {
    // Kept in a named variable because the trimmed view points into it until the encoding is done.
    const std::u32string decoded = DecodeUtf8(text);
    return EncodeUtf8(TrimUnicode(std::u32string_view(decoded)));
}

// UTF-16 (either order) to UTF-8; unpaired surrogates and a dangling byte become U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::string out;
    const size_t units = bytes.size() / 2;
    auto unitAt = [&](size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[2 * i]);
        const auto b = static_cast<unsigned char>(bytes[2 * i + 1]);
        return bigEndian ? static_cast<char32_t>((a << 8) | b) : static_cast<char32_t>((b << 8) | a);
    };
    for (size_t i = 0; i < units; ++i) {
        const char32_t unit = unitAt(i);
        // A high surrogate needs a following unit to pair with. If there is none, or it is not a
        // low surrogate, the unit falls through to AppendUtf8, which replaces it, and the next
        // unit is read on its own.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units) {
            const char32_t low = unitAt(i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Ten bits come from each half, above a base of 0x10000. For D83D DE00 that is
                // 0x10000 + 0xF400 + 0x200 = 0x1F600.
                AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        AppendUtf8(out, unit);
    }
    if (bytes.size() % 2 != 0) AppendUtf8(out, kReplacement);
    return out;
}

std::string Utf32ToUtf8(std::string_view bytes, bool bigEndian) {
    std::string out;
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        char32_t cp = 0;
        for (size_t k = 0; k < 4; ++k) {
            // Bytes are taken from the most significant down, which for little-endian input means
            // reading each group of four backwards.
            const auto b = static_cast<unsigned char>(bytes[i + (bigEndian ? k : 3 - k)]);
            cp = (cp << 8) | b;
        }
        AppendUtf8(out, cp);
    }
    // One to three leftover bytes become a single replacement character.
    if (bytes.size() % 4 != 0) AppendUtf8(out, kReplacement);
    return out;
}

bool StartsWithBytes(std::string_view text, std::string_view prefix) {
    // substr clamps to the text's length, so text shorter than the prefix simply compares unequal.
    return text.substr(0, prefix.size()) == prefix;
}

// Text from file bytes: a byte-order mark picks the encoding and is dropped; UTF-8 otherwise.
std::string DecodeFileText(std::string_view bytes) {
    using namespace std::string_view_literals;
    // The sv suffix matters for the marks that contain zero bytes: a plain literal converted to a
    // view would stop at the first zero.
    if (StartsWithBytes(bytes, "\xEF\xBB\xBF"sv)) return std::string(bytes.substr(3));
    // Must be tested before the two-byte FF FE mark below, because the little-endian UTF-32 mark
    // begins with those same bytes and would be taken for UTF-16.
    if (StartsWithBytes(bytes, "\xFF\xFE\x00\x00"sv)) return Utf32ToUtf8(bytes.substr(4), false);
    if (StartsWithBytes(bytes, "\x00\x00\xFE\xFF"sv)) return Utf32ToUtf8(bytes.substr(4), true);
    if (StartsWithBytes(bytes, "\xFF\xFE"sv)) return Utf16ToUtf8(bytes.substr(2), false);
    if (StartsWithBytes(bytes, "\xFE\xFF"sv)) return Utf16ToUtf8(bytes.substr(2), true);
    // Without a mark the bytes are returned as they are; invalid UTF-8 is not replaced here.
    return std::string(bytes);
}

// ---- Numbers --------------------------------------------------------------------------------

// Optional sign and decimal digits, white space at both ends, range-checked into T.
template <class T>
std::optional<T> ParseInteger(std::string_view text) {
    text = TrimAscii(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Rejects empty text and a sign with no digits after it.
    if (text.empty()) return std::nullopt;
    for (const char c : text)
        if (!IsDigit(c)) return std::nullopt;
    // Accumulate toward the negative side, which holds one more value.
    T value = 0;
    constexpr T kMin = std::numeric_limits<T>::min();
    for (const char c : text) {
        const T digit = static_cast<T>(c - '0');
        // Tests for overflow before multiplying, since signed overflow is undefined. For 32 bits
        // and a value of -214748364, digit 8 gives a limit of -214748364 and passes, reaching the
        // minimum exactly; digit 9 gives -214748363 and is refused.
        if (value < (kMin + digit) / 10) return std::nullopt;
        value = static_cast<T>(value * 10 - digit);
    }
    if (!negative) {
        // The minimum has no positive counterpart, so "2147483648" is out of range for 32 bits
        // while "-2147483648" is accepted.
        if (value == kMin) return std::nullopt;
        value = static_cast<T>(-value);
    }
    return value;
}

std::string ZeroPadded(int64_t value, int digits) {
    const bool negative = value < 0;
    // Negating in unsigned arithmetic is defined even for the smallest int64_t, where negating the
    // signed value would overflow.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string text = std::to_string(magnitude);
    // The sign is not counted in the width: -5 with two digits gives "-05". Longer numbers are
    // never cut.
    if (static_cast<int>(text.size()) < digits)
        text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
    return negative ? "-" + text : text;
}

// ---- Files ----------------------------------------------------------------------------------

bool IsSafeRelative(std::string_view name) {
    const std::filesystem::path path{std::string(name)};
    // An absolute right-hand side would replace the base when paths are joined with /=, so rooted
    // names are refused here. The root-name test also covers drive-relative names on Windows.
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
    for (const auto& part : path)
        if (part == "..") return false;
    return true;
}

std::filesystem::path BaseFolder(bool temporary) {
    return temporary ? engine::io::Folders::CachePath() : engine::io::Folders::PersistentPath();
}

// base/folder/file, or nullopt (logged) when a name tries to leave the base folder.
std::optional<std::filesystem::path> Resolve(const std::filesystem::path& base, std::string_view folder,
                                             std::string_view file) {
    if (!IsSafeRelative(folder) || !IsSafeRelative(file)) {
        engine::Log::Warning("refused file name outside the app's folders: '", folder, "' / '", file, "'");
        return std::nullopt;
    }
    std::filesystem::path path = base;
    // Appending an empty path would add a trailing separator, so empty parts are skipped. With
    // both names empty the result is the base folder itself.
    if (!folder.empty()) path /= std::string(folder);
    if (!file.empty()) path /= std::string(file);
    return path;
}

}  // namespace

// ---- Text formatting ----------------------------------------------------------------------------

std::optional<std::string> Util::FormatText(std::string_view pattern, const std::vector<std::string>& args) {
    // Checked after each digit, these limits keep the accumulators from overflowing and bound how
    // much padding one placeholder can ask for.
    constexpr size_t kMaxIndex = 1000000;
    constexpr size_t kMaxWidth = 1000;
    // Grammar of a placeholder: {index[,[-]width][:format]}, with doubled braces for literal ones.
    // Any malformed placeholder, or an index without an argument, fails the whole call instead of
    // returning partial text.
    std::string out;
    out.reserve(pattern.size());
    size_t i = 0;
    const size_t n = pattern.size();
    auto skipSpaces = [&](size_t& at) {
        while (at < n && pattern[at] == ' ')
            ++at;
    };
    while (i < n) {
        const char c = pattern[i];
        // A closing brace that ends a placeholder is consumed further down, so one met here must
        // be half of an escaped pair; a single one is an error.
        if (c == '}') {
            if (i + 1 < n && pattern[i + 1] == '}') {
                out.push_back('}');
                i += 2;
                continue;
            }
            return std::nullopt;
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < n && pattern[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        size_t at = i + 1;
        // The index must follow the brace at once: "{ 0}" is refused, while "{0 }" is accepted
        // because spaces are skipped after the index.
        if (at >= n || !IsDigit(pattern[at])) return std::nullopt;
        size_t index = 0;
        while (at < n && IsDigit(pattern[at])) {
            index = index * 10 + static_cast<size_t>(pattern[at] - '0');
            if (index >= kMaxIndex) return std::nullopt;
            ++at;
        }
        skipSpaces(at);
        long width = 0;
        if (at < n && pattern[at] == ',') {
            ++at;
            skipSpaces(at);
            bool left = false;
            if (at < n && pattern[at] == '-') {
                left = true;
                ++at;
            }
            if (at >= n || !IsDigit(pattern[at])) return std::nullopt;
            size_t magnitude = 0;
            while (at < n && IsDigit(pattern[at])) {
                magnitude = magnitude * 10 + static_cast<size_t>(pattern[at] - '0');
                if (magnitude > kMaxWidth) return std::nullopt;
                ++at;
            }
            // The sign carries the alignment: positive pads on the left, negative on the right.
            // With argument "ab", "{0,5}" gives three spaces and then "ab", and "{0,-5}" gives
            // "ab" and then three spaces.
            width = left ? -static_cast<long>(magnitude) : static_cast<long>(magnitude);
            skipSpaces(at);
        }
        if (at < n && pattern[at] == ':') {
            // The format part: the arguments are text already, so it is read and dropped.
            ++at;
            while (at < n && pattern[at] != '}') {
                if (pattern[at] == '{') return std::nullopt;
                ++at;
            }
        }
        if (at >= n || pattern[at] != '}') return std::nullopt;
        if (index >= args.size()) return std::nullopt;
        const std::string& arg = args[index];
        const size_t target = static_cast<size_t>(width < 0 ? -width : width);
        // Width counts code points, not bytes. The argument is decoded only when a width was
        // given. A longer argument is written whole.
        const size_t length = target > 0 ? DecodeUtf8(arg).size() : 0;
        const size_t pad = target > length ? target - length : 0;
        if (width > 0) out.append(pad, ' ');
        out += arg;
        if (width < 0) out.append(pad, ' ');
        i = at + 1;
    }
    return out;
}

// ---- Screen size --------------------------------------------------------------------------------

void Util::MakeScreenSize(float uiActiveHeight, engine::Vector3 uiRootScale) {
    const int pixelHeight = engine::Screen::height();
    const int pixelWidth = engine::Screen::width();
    // Guards the division below. On this path both stored sizes keep their earlier values.
    if (pixelHeight <= 0) {
        engine::Log::Warning("screen size not made: the screen has no height");
        return;
    }
    // One factor scales both axes, so the aspect ratio is kept and the height matches the UI's
    // active height. With an active height of 1000 on a 1125 by 2000 screen, k is 0.5 and the
    // local size is 563 by 1000 after rounding up.
    const float k = uiActiveHeight / static_cast<float>(pixelHeight);
    UtilState& state = State();
    state.localScreenSize = {std::ceil(k * static_cast<float>(pixelWidth)),
                             std::ceil(k * static_cast<float>(pixelHeight))};
    state.worldScreenSize = {state.localScreenSize.x * uiRootScale.x,
                             state.localScreenSize.y * uiRootScale.y};
}

void Util::SetScreenSize(engine::Vector2 size) {
    State().localScreenSize = size;
}

engine::Vector2 Util::GetLocalScreenSize() {
    return State().localScreenSize;
}

engine::Vector2 Util::GetWorldScreenSize() {
    return State().worldScreenSize;
}

// ---- Text to number -----------------------------------------------------------------------------

int Util::StringToInt(std::string_view text) {
    // Failure and a real zero look the same here. Callers that must tell them apart can use
    // TryParseInt64. Group separators are refused, so "1,234" gives 0.
    return ParseInteger<int32_t>(text).value_or(0);
}

int64_t Util::StringToInt64(std::string_view text) {
    return ParseInteger<int64_t>(text).value_or(0);
}

std::optional<int64_t> Util::TryParseInt64(std::string_view text) {
    return ParseInteger<int64_t>(text);
}

// Any input outside the grammar gives 0, including trailing characters. Example: "-1,234.5e2" is
// copied as "-1234.5e2" and gives -123450.
float Util::StringToFloat(std::string_view text) {
    text = TrimAscii(text);
    // Copy the number without its group separators, checking the grammar on the way:
    // [sign] digits with ',' after the first digit [. digits] [e [sign] digits].
    std::string clean;
    clean.reserve(text.size());
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        // The plus sign is dropped because from_chars does not accept a leading one. It does
        // accept a plus in the exponent, which is copied below.
        if (text[i] == '-') clean.push_back('-');
        ++i;
    }
    bool digits = false;
    while (i < text.size() && (IsDigit(text[i]) || (text[i] == ',' && digits))) {
        if (text[i] != ',') {
            clean.push_back(text[i]);
            digits = true;
        }
        ++i;
    }
    if (i < text.size() && text[i] == '.') {
        clean.push_back('.');
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            clean.push_back(text[i]);
            digits = true;
            ++i;
        }
    }
    // At least one digit is needed on either side of the point: ".5" and "5." pass, "." does not.
    if (!digits) return 0.0f;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        clean.push_back('e');
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) clean.push_back(text[i++]);
        bool exponentDigits = false;
        while (i < text.size() && IsDigit(text[i])) {
            clean.push_back(text[i++]);
            exponentDigits = true;
        }
        if (!exponentDigits) return 0.0f;
    }
    if (i != text.size()) return 0.0f;
    // Parsed as double and narrowed afterwards. A number such as 1e39 fits a double but not a
    // float, and the isfinite test at the end turns it into 0.
    double value = 0.0;
    const char* first = clean.data();
    const char* last = clean.data() + clean.size();
    const auto [end, error] = std::from_chars(first, last, value);
    if (end != last) return 0.0f;
    if (error == std::errc::result_out_of_range) {
        // Too small underflows to zero; too large is not a float.
        return 0.0f;
    }
    if (error != std::errc()) return 0.0f;
    const float result = static_cast<float>(value);
    return std::isfinite(result) ? result : 0.0f;
}

// ---- The clock ----------------------------------------------------------------------------------

int64_t Util::GetDeviceUTCTime() {
    const UtilState& state = State();
    // The offset applies to an injected clock as well as to the system clock, so
    // AdvanceDeviceClock works the same with either.
    if (state.deviceClock) return state.deviceClock() + state.deviceClockOffset;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(now).count() + state.deviceClockOffset;
}

// Offsets add up over calls, and a negative amount moves the clock back. While the server clock
// answers, GetCurrentUTCTime does not reflect the change.
void Util::AdvanceDeviceClock(int64_t seconds) {
    State().deviceClockOffset += seconds;
}

// Prefers the server's time. The source is asked on each call, so the result can switch between
// server and device time as the source gains or loses its answer.
int64_t Util::GetCurrentUTCTime() {
    if (const auto& server = State().serverClock)
        if (const std::optional<int64_t> now = server()) return *now;
    return GetDeviceUTCTime();
}

void Util::SetServerClockSource(ServerClockSource source) {
    State().serverClock = std::move(source);
}

void Util::SetDeviceClockForTests(std::function<int64_t()> clock) {
    State().deviceClock = std::move(clock);
}

// Whole days in a span, not a day of the month: 200000 gives 2. The span is narrowed to 32 bits
// first, so it must fit in that range, about 68 years.
int Util::GetDayFromTime(int64_t seconds) {
    return static_cast<int32_t>(seconds) / 86400;
}

// Total hours in the span, not wrapped at a day: 90000 gives 25.
int Util::GetHourFromTime(int64_t seconds) {
    return static_cast<int32_t>(seconds) / 3600;
}

// Minutes left over after whole hours: 3725 gives 62 - 60 = 2.
int Util::GetMinuteFromTime(int64_t seconds) {
    const int32_t s = static_cast<int32_t>(seconds);
    return s / 60 - (s / 3600) * 60;
}

// ---- Time strings -------------------------------------------------------------------------------

std::string Util::LayoutDigits(int64_t number, std::string_view pattern) {
    const bool negative = number < 0;
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
    const std::string digits = std::to_string(magnitude);
    // Each '0' in the pattern is a place for one digit; other characters are copied as they stand.
    // Number 5 with "0:00" gives "0:05", and 1234 gives "12:34" because the leftmost place takes
    // both remaining digits.
    const size_t places = static_cast<size_t>(std::count(pattern.begin(), pattern.end(), '0'));
    // With no place for a digit the pattern comes back unchanged apart from the sign, and the
    // number does not appear.
    if (places == 0) return negative ? "-" + std::string(pattern) : std::string(pattern);

    // Walk the pattern from the right; the leftmost place also takes every digit left over.
    std::string reversed;
    size_t used = 0;  // digits taken from the right of `digits`
    size_t placesSeen = 0;
    for (size_t k = pattern.size(); k-- > 0;) {
        const char c = pattern[k];
        if (c != '0') {
            reversed.push_back(c);
            continue;
        }
        ++placesSeen;
        if (placesSeen < places) {
            reversed.push_back(used < digits.size() ? digits[digits.size() - 1 - used] : '0');
            // Counts on past the last digit once the digits run out, which is why the leftmost
            // place below tests with >= before it subtracts.
            ++used;
            continue;
        }
        if (used >= digits.size()) {
            reversed.push_back('0');
        } else {
            for (size_t r = digits.size() - used; r-- > 0;)
                reversed.push_back(digits[r]);
        }
    }
    // The text was built from right to left, so it is turned round here.
    std::string out(reversed.rbegin(), reversed.rend());
    return negative ? "-" + out : out;
}

// Packs the parts into one decimal number and lets LayoutDigits place them: 3661 becomes 10101 and
// prints as "1:01:01". The hour part is left out when it is zero. With checkDay, whole days are
// dropped, not shown, so 90061 also prints as "1:01:01".
std::string Util::GetTimeString(int64_t seconds, bool checkDay) {
    const int32_t s = static_cast<int32_t>(seconds);
    int64_t hours = s / 3600;
    if (checkDay) hours = hours - (hours / 24) * 24;
    const int64_t minutes = s / 60 - (s / 3600) * 60;
    const int64_t rest = s % 60;
    if (hours <= 0) return LayoutDigits(minutes * 100 + rest, minutes > 9 ? "00:00" : "0:00");
    return LayoutDigits(hours * 10000 + minutes * 100 + rest, hours > 9 ? "00:00:00" : "0:00:00");
}

// Shows the two largest useful units: days and hours from 24 hours up, hours and minutes from one
// hour up, minutes and seconds below that. 90000 gives "1d : 1h", 3700 gives "1h : 1m" and 59
// gives "0m : 59s".
std::string Util::GetExpiredTimeString(int64_t secondsLeft) {
    const int32_t s = static_cast<int32_t>(secondsLeft);
    const int32_t hours = s / 3600;
    if (hours > 23) return std::to_string(hours / 24) + "d : " + std::to_string(hours % 24) + "h";
    const int32_t minutes = s / 60 - hours * 60;
    if (hours <= 0) return std::to_string(minutes) + "m : " + std::to_string(s % 60) + "s";
    return std::to_string(hours) + "h : " + std::to_string(minutes) + "m";
}

// The language text is the digit pattern, so its '0' characters decide where the numbers go.
// Packing by hundreds assumes the lower unit has two places: 93784 seconds is 1 day and 2 hours,
// packed as 102. The option flag picks one of two sets of three texts.
std::string Util::GetStarLeagueLeftTimeString(int64_t secondsLeft, bool option) {
    const int32_t s = static_cast<int32_t>(secondsLeft);
    const int64_t rest = s % 60;
    const int64_t hours = s / 3600;
    const int64_t hourOfDay = hours - (hours / 24) * 24;
    const int64_t minutes = s / 60 - hours * 60;
    if (s >= 86400) {
        const int64_t days = s / 86400;
        return LayoutDigits(days * 100 + hourOfDay, GetLanguageText(option ? "6103" : "6108"));
    }
    // Reached only below one day. Seconds alone are shown once less than a minute is left.
    if (minutes > 0 || hourOfDay > 0)
        return LayoutDigits(hourOfDay * 100 + minutes, GetLanguageText(option ? "6104" : "6109"));
    return LayoutDigits(rest, GetLanguageText(option ? "6105" : "6110"));
}

// ---- Dates --------------------------------------------------------------------------------------

std::optional<UtcDateTime> Util::GetDateTimeUTC(std::string_view text) {
    // Owns the text that the parts below point into, so it must live as long as they do.
    const std::string trimmed = TrimUnicode(text);
    const std::vector<std::string_view> parts = SplitAny(trimmed, "- :");
    const UtcDateTime now = UtcDateTime::FromUnixSeconds(GetDeviceUTCTime());
    // Fields that are absent or do not parse keep the current device time. "2024-05-06" takes its
    // hour, minute and second from now, and empty text gives the present moment. A doubled
    // separator makes an empty field, which also keeps its current value and shifts the later ones
    // along.
    std::array<int, 6> fields{now.year, now.month, now.day, now.hour, now.minute, now.second};
    for (size_t k = 0; k < fields.size() && k < parts.size(); ++k)
        if (const std::optional<int32_t> value = ParseInteger<int32_t>(parts[k])) fields[k] = *value;
    const UtcDateTime result{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]};
    // Parsing does not check ranges, so a month of 13 or a 30 February is caught here.
    if (!result.IsValid()) return std::nullopt;
    return result;
}

bool Util::GetEventTimeParsing(const std::map<std::string, std::string>& eventSettings, UtcDateTime& start,
                               UtcDateTime& end) {
    // Both outputs are reset before anything can fail, so after a false return they hold the zero
    // date, not the caller's old values.
    start = UtcDateTime{};
    end = UtcDateTime{};
    const auto found = eventSettings.find("PREIOD");
    if (found == eventSettings.end()) return false;
    // The period is two dates of six fields joined by '~'. Spaces round the '~' would add empty
    // fields, which read as 0 and make the second date invalid.
    const std::vector<std::string_view> parts = SplitAny(found->second, "- :~");
    if (parts.size() < 12) {
        engine::Log::Warning("event period '", found->second, "' has ", parts.size(), " fields, not 12");
        return false;
    }
    std::array<int, 12> f{};
    for (size_t k = 0; k < f.size(); ++k)
        f[k] = StringToInt(parts[k]);
    const UtcDateTime first{f[0], f[1], f[2], f[3], f[4], f[5]};
    const UtcDateTime last{f[6], f[7], f[8], f[9], f[10], f[11]};
    if (!first.IsValid() || !last.IsValid()) {
        engine::Log::Warning("event period '", found->second, "' is not two real dates");
        return false;
    }
    // Written only after both dates pass, so the caller never gets one half of a period.
    start = first;
    end = last;
    return true;
}

bool Util::IsNoViewCheckTime(std::string_view stored) {
    const UtcDateTime mark = UtcDateTime::FromUnixSeconds(StringToInt64(stored));
    const UtcDateTime today = UtcDateTime::FromUnixSeconds(GetCurrentUTCTime());
    if (mark.year < today.year) return true;
    if (mark.month < today.month) return true;
    return mark.day < today.day;
}

// ---- Display strings ----------------------------------------------------------------------------

std::string Util::GetCommaNumber(int64_t number) {
    const bool negative = number < 0;
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (negative) out.push_back('-');
    for (size_t k = 0; k < digits.size(); ++k) {
        // A comma goes in wherever a multiple of three digits remains. In 1234567 that is after
        // the first digit, with six left, and after the fourth, with three left.
        if (k > 0 && (digits.size() - k) % 3 == 0) out.push_back(',');
        out.push_back(digits[k]);
    }
    return out;
}

// Turns the two characters backslash and n into a real line break.
std::string Util::GetReplaceNewLine(std::string_view text) {
    size_t at = text.find("\\n");
    if (at == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    size_t start = 0;
    while (at != std::string_view::npos) {
        out.append(text.data() + start, at - start);
        out.push_back('\n');
        start = at + 2;
        at = text.find("\\n", start);
    }
    out.append(text.data() + start, text.size() - start);
    return out;
}

std::string Util::ConvertAosName(std::string_view name) {
    std::u32string decoded = DecodeUtf8(name);
    // Zero characters go before the trim, since white space next to one would otherwise not be at
    // the end of the text and would stay.
    std::erase(decoded, U'\0');
    return EncodeUtf8(TrimUnicode(std::u32string_view(decoded)));
}

// Length counts code points of the cleaned text, and the two dots come on top of it: "abcdef" with
// 3 gives "abc..". A negative length counts as 0.
std::string Util::ReduceString(std::string_view text, int length) {
    const std::string cleaned = ConvertAosName(text);
    const std::u32string chars = DecodeUtf8(cleaned);
    const size_t keep = static_cast<size_t>(std::max(length, 0));
    if (chars.size() <= keep) return cleaned;
    return EncodeUtf8(std::u32string_view(chars).substr(0, keep)) + "..";
}

std::string Util::ReduceString(std::string_view text, float labelSize, const LabelMeasure& label) {
    const std::string cleaned = ConvertAosName(text);
    if (!label) return cleaned;
    const std::u32string chars = DecodeUtf8(cleaned);
    // Measures growing prefixes and stops at the first that is too wide, so the label callback
    // runs about once per character. At 10 units a character and a limit of 35, the prefix of 4 is
    // too wide and 3 characters are kept, followed by the dots.
    for (size_t k = 0; k < chars.size(); ++k) {
        const float width = label(EncodeUtf8(std::u32string_view(chars).substr(0, k)));
        if (width <= labelSize) continue;
        // Even empty text is wider than the limit, so no cut would help and the text is returned
        // whole.
        if (k == 0) return cleaned;
        return EncodeUtf8(TrimUnicode(std::u32string_view(chars).substr(0, k - 1))) + "..";
    }
    return cleaned;
}

// The second argument is a set of characters, not a word: each one is removed wherever it occurs.
std::string Util::GetExceptString(std::string_view text, std::string_view except) {
    std::u32string chars = DecodeUtf8(text);
    const std::u32string drop = DecodeUtf8(except);
    std::erase_if(chars, [&](char32_t c) { return drop.find(c) != std::u32string::npos; });
    return EncodeUtf8(chars);
}

std::map<std::string, std::optional<std::string>> Util::GetKeyValue(std::string_view text,
                                                                    char entrySeparator,
                                                                    char valueSeparator) {
    std::map<std::string, std::optional<std::string>> out;
    if (text.empty()) return out;
    for (const std::string_view entry : SplitAny(text, std::string_view(&entrySeparator, 1))) {
        const std::vector<std::string_view> parts = SplitAny(entry, std::string_view(&valueSeparator, 1));
        std::optional<std::string> value;
        // An entry without a value separator maps to nullopt, while "k=" maps to an empty string.
        // Fields after the second are dropped, so "a=b=c" gives "b".
        if (parts.size() >= 2) value = std::string(parts[1]);
        // try_emplace leaves an existing key alone, which is what makes the first value win. A
        // trailing entry separator yields an entry with an empty key and no value.
        const auto [where, added] = out.try_emplace(std::string(parts[0]), std::move(value));
        if (!added) engine::Log::Warning("key '", where->first, "' listed twice; the first value is kept");
    }
    return out;
}

// Masks the second character by code point, so a multi-byte character is replaced whole. A name of
// one character becomes just "*".
std::string Util::GetKakaoNameEx(std::string_view name) {
    std::u32string chars = DecodeUtf8(name);
    if (chars.empty()) return {};
    if (chars.size() == 1) return "*";
    chars[1] = U'*';
    return EncodeUtf8(chars);
}

std::string Util::TryGetCurrencySymbol(std::string_view code) {
    if (DecodeUtf8(code).size() != 3) return {};
    const std::string key = AsciiUpper(code);
    auto& cache = State().currencySymbolsCache;
    // A miss is cached as an empty string, so an unknown code walks the culture list only once.
    auto cached = cache.find(key);
    if (cached == cache.end()) {
        std::string symbol;
        for (const engine::services::CultureCurrency& culture :
             engine::services::SpecificCultureCurrencies()) {
            if (AsciiUpper(culture.isoCurrency) == key) {
                symbol = std::string(culture.symbol);
                // The first culture that uses the currency decides the symbol, so the list's order
                // matters.
                break;
            }
        }
        cached = cache.emplace(key, std::move(symbol)).first;
    }
    // With no symbol the caller's own text is returned, in its original case.
    return cached->second.empty() ? std::string(code) : cached->second;
}

// ---- Guest accounts -----------------------------------------------------------------------------

bool Util::IsGuestAccount(std::string_view userId) {
    return !userId.empty() && userId.front() == 'G';
}

// Maps the last two digits of the id to a text id. "G1234" reads 234, keeps 34 and gives "12034";
// "G1205" gives "12005". Two zeros, or a tail that is not a number, give "12001". Ids of up to
// three characters use only their last character.
std::string Util::GetGuestUserNicNameTextId(std::string_view userId) {
    if (userId.empty()) return {};
    if (userId.size() <= 3) return "1200" + std::string(1, userId.back());
    const int number = std::max(StringToInt(userId.substr(userId.size() - 3)), 0);
    const int last = number % 100;
    if (last == 0) return "12001";
    if (last < 10) return "1200" + std::to_string(last);
    return "120" + std::to_string(last);
}

std::string Util::GetGuestUserNicName(std::string_view userId) {
    const std::string textId = GetGuestUserNicNameTextId(userId);
    return textId.empty() ? std::string() : GetLanguageText(textId);
}

// Ids that do not end in a digit share index 0 with those that end in '0'.
int Util::GetGuestUserImgIndex(std::string_view userId) {
    if (userId.empty() || !IsDigit(userId.back())) return 0;
    return userId.back() - '0';
}

std::string Util::GetGuestPicture(int index) {
    return "profile_" + ZeroPadded(index, 2);
}

std::string Util::GetGuestTypeAndProfileName(int index) {
    return "Guest|" + GetGuestPicture(index);
}

// An empty picture counts as a guest's. Otherwise the text must have exactly the form that
// GetGuestTypeAndProfileName builds, "Guest|" and one name.
bool Util::IsGuestPicture(std::string_view picture) {
    if (picture.empty()) return true;
    const std::vector<std::string_view> parts = SplitAny(picture, "|");
    return parts.size() == 2 && parts[0] == "Guest";
}

// Reverses GetGuestTypeAndProfileName: "Guest|profile_03" gives "profile_03". Empty text gives the
// default picture, and anything that is not a guest picture gives an empty string.
std::string Util::GetGuestPicture(std::string_view picture) {
    if (picture.empty()) return "profile_00";
    const std::vector<std::string_view> parts = SplitAny(picture, "|");
    if (parts.size() == 2 && parts[0] == "Guest") return std::string(parts[1]);
    return {};
}

// ---- Files --------------------------------------------------------------------------------------

std::filesystem::path Util::GetLocalSavePath(std::string_view folder, std::string_view file, bool temporary) {
    const std::filesystem::path base = BaseFolder(temporary);
    const std::optional<std::filesystem::path> path = Resolve(base, folder, file);
    if (!path) return {};
    const std::filesystem::path directory = folder.empty() ? base : base / std::string(folder);
    // Creates the folder as a side effect, even when the caller only wants to read. Subfolders
    // named inside the file argument are not created here.
    if (!engine::io::Exists(directory)) engine::io::EnsureDirectory(directory);
    return *path;
}

bool Util::SaveStringToFile(std::string_view text, std::string_view folder, std::string_view file) {
    if (file.empty()) return false;
    const std::optional<std::filesystem::path> path = Resolve(BaseFolder(false), folder, file);
    return path && engine::io::WriteFileAtomic(*path, text);
}

// Reads text: a byte-order mark is honoured and dropped. Use LoadFileToBytes for data that must
// come back unchanged.
std::optional<std::string> Util::LoadFileToString(std::string_view folder, std::string_view file,
                                                  bool temporary) {
    const std::optional<std::filesystem::path> path = Resolve(BaseFolder(temporary), folder, file);
    if (!path) return std::nullopt;
    const std::optional<std::string> bytes = engine::io::ReadFile(*path);
    if (!bytes) return std::nullopt;
    return FileText(*bytes);
}

std::string Util::FileText(std::string_view bytes) {
    return DecodeFileText(bytes);
}

bool Util::SaveBytesToFile(std::string_view bytes, const std::filesystem::path& path) {
    if (path.empty()) return false;
    return engine::io::WriteFileAtomic(path, bytes);
}

bool Util::SaveBytesToFile(std::string_view bytes, std::string_view folder, std::string_view file,
                           bool temporary) {
    if (file.empty()) return false;
    const std::filesystem::path path = GetLocalSavePath(folder, file, temporary);
    // A refused name arrives as an empty path, which the path overload turns into false.
    return SaveBytesToFile(bytes, path);
}

bool Util::SaveBytesToFileInStreamingAssets(std::string_view bytes, std::string_view folder,
                                            std::string_view file) {
    if (file.empty()) return false;
    const std::optional<std::filesystem::path> path =
        Resolve(engine::io::Folders::PackagedPath(), folder, file);
    return path && SaveBytesToFile(bytes, *path);
}

std::optional<std::string> Util::LoadBytesToFile(const std::filesystem::path& path) {
    if (path.empty()) return std::nullopt;
    return engine::io::ReadFile(path);
}

std::optional<std::string> Util::LoadFileToBytes(std::string_view folder, std::string_view file,
                                                 bool temporary) {
    return LoadBytesToFile(GetLocalSavePath(folder, file, temporary));
}

std::optional<std::string> Util::LoadFileToBytesInStreamingAssets(std::string_view folder,
                                                                  std::string_view file) {
    const std::optional<std::filesystem::path> path =
        Resolve(engine::io::Folders::PackagedPath(), folder, file);
    if (!path) return std::nullopt;
    return LoadBytesToFile(*path);
}

// Resolves the path directly, so unlike GetLocalSavePath it does not create the folder as a side
// effect.
bool Util::ExistsFile(std::string_view folder, std::string_view file, bool temporary) {
    const std::optional<std::filesystem::path> path = Resolve(BaseFolder(temporary), folder, file);
    return path && engine::io::Exists(*path);
}

bool Util::DeleteFile(std::string_view folder, std::string_view file, bool temporary) {
    const std::optional<std::filesystem::path> path = Resolve(BaseFolder(temporary), folder, file);
    return path && engine::io::RemoveFile(*path);
}

std::string Util::GetAssetPathToFullPath(std::string_view path) {
    std::string text = TrimUnicode(path);
    const std::string marker = "Assets/";
    const std::string replacement = engine::io::Folders::PackagedPath().string() + "/";
    size_t at = 0;
    while ((at = text.find(marker, at)) != std::string::npos) {
        text.replace(at, marker.size(), replacement);
        // Continue after the inserted text. The packaged path may itself contain the marker, and
        // searching it again would never end.
        at += replacement.size();
    }
    return text;
}

std::vector<std::string> Util::AssetDatabaseFindAssets(std::string_view, const std::vector<std::string>&) {
    return {};
}

void Util::format_byte(std::string_view) {}

// ---- Scene objects ------------------------------------------------------------------------------

void Util::SetBuiltInTemplateLoader(TemplateLoader loader) {
    State().templateLoader = std::move(loader);
}

// Looks the template up by path and hands over to the overload below. The result is null when no
// loader is set or the loader finds nothing.
engine::GameObject* Util::CreateGameObject(engine::GameObject* parent, std::string_view resourcePath,
                                           std::string_view name) {
    const TemplateLoader& loader = State().templateLoader;
    const engine::GameObject* prefab = loader ? loader(resourcePath) : nullptr;
    if (!prefab) {
        engine::Log::Warning("no built-in template at '", resourcePath, "'");
        return nullptr;
    }
    return CreateGameObject(parent, prefab, name);
}

// The template is only read; the copy is what gets the name and the parent. Without a parent the
// copy stays where Instantiate put it.
engine::GameObject* Util::CreateGameObject(engine::GameObject* parent, const engine::GameObject* prefab,
                                           std::string_view name) {
    if (!prefab) return nullptr;
    engine::GameObject* copy = engine::Instantiate(*prefab);
    if (!copy) return nullptr;
    copy->SetName(std::string(name));
    if (parent) copy->SetParent(parent, false);
    return copy;
}

// ---- Platform -----------------------------------------------------------------------------------

bool Util::IsNotReachableNetwork() {
    return !engine::services::DeviceInfo::Current().IsInternetReachable();
}

std::string Util::GetOsShotString(PLATFORM platform) {
    switch (platform) {
        case PLATFORM::Apple:
            return "I";
        case PLATFORM::Google:
            return "A";
        case PLATFORM::FbCanvas:
            return "FC";
        case PLATFORM::FbDesktop:
            return "FD";
    }
    // Reached only for a value outside the listed platforms.
    return {};
}

bool Util::IsIPhoneX() {
    const auto& source = State().iPhoneX;
    return source ? source() : DebugManager::isIosX;
}

void Util::SetIPhoneXSource(std::function<bool()> source) {
    State().iPhoneX = std::move(source);
}

// Compares up to three parts as numbers, so "1.10" is newer than "1.9". Missing or unreadable
// parts count as 0, which makes "1.2" equal to "1.2.0", and a fourth part is ignored.
int Util::CompareVersion(std::string_view a, std::string_view b) {
    const std::vector<std::string_view> left = SplitAny(a, ".");
    const std::vector<std::string_view> right = SplitAny(b, ".");
    for (size_t k = 0; k < 3; ++k) {
        const int x = k < left.size() ? StringToInt(left[k]) : 0;
        const int y = k < right.size() ? StringToInt(right[k]) : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

// True only when the build is older than the given version; an equal version needs no update, and
// an empty one means there is no demand.
bool Util::NeedForceUpdate(std::string_view version) {
    if (version.empty()) return false;
    return CompareVersion(BuildSetting::GetBuildVersion(), version) < 0;
}

// ---- Board geometry -----------------------------------------------------------------------------

int Util::CalcRowPos(int row) {
    // Centre of the cell on the x axis: rows run along x here and columns along y. Integer
    // division drops half a unit when the width is odd.
    return row * IngameConstData::cCandyWidth + IngameConstData::cCandyWidth / 2;
}

int Util::CalcColumnPos(int column) {
    return column * IngameConstData::cCandyHeight + IngameConstData::cCandyHeight / 2;
}

int Util::CalcRow(int x) {
    // Undoes CalcRowPos, since a cell's centre divides back to its own row. Division truncates
    // toward zero, so an x just below 0 also gives row 0.
    return x / IngameConstData::cCandyWidth;
}

int Util::CalcColumn(int y) {
    return y / IngameConstData::cCandyHeight;
}

engine::Vector3 Util::CalcLocalPosition(int row, int column, CandyType type) {
    return {static_cast<float>(CalcRowPos(row)), static_cast<float>(CalcColumnPos(column)),
            CandyConstData::GetCandyPosZ(row, column, type)};
}

// ---- Piece depth --------------------------------------------------------------------------------

float Util::MakeCandyDepth(int row, int column, CandyType type) {
    // Numbers the cells by row plus ten per column, so cells differ while rows stay in 0 to 9. Row
    // 3, column 2 gives 22, a depth of -2.2 by default and 2.2 + g for the first group below. A
    // negative column counts as 0.
    const float x = static_cast<float>(row + std::max(column, 0) * 10 - 1);
    constexpr float g = IngameConstData::cCandyGimmickZ;
    switch (type) {
        case CandyType::CandyType_RescueCandy:
        case CandyType::CandyType_Bomb:
        case CandyType::CandyType_WidthDestroyer:
        case CandyType::CandyType_HeightDestroyer:
        case CandyType::CandyType_Octopus:
        case CandyType::CandyType_Balloon:
        case CandyType::CandyType_ColorMonster_Eater:
        case CandyType::CandyType_Monster_Eater:
            return 0.1f * x + g;
        case CandyType::CandyType_BigFiveColor:
            return 0.1f * x + 2.0f * g;
        default:
            return -0.1f * x;
    }
}

int Util::GetCandyLayerOrder(CandyDepth depth) {
    const auto found = IngameConstData::cCandyLayerOrder.find(depth);
    if (found == IngameConstData::cCandyLayerOrder.end())
        return static_cast<int>(IngameLayerOrder::IngameLayerOrder_None);
    return static_cast<int>(found->second);
}

// ---- Angles -------------------------------------------------------------------------------------

namespace {
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kRadiansPerDegree = 0.017453292f;
}  // namespace

// The arguments are swapped from the usual atan2(y, x), so 0 points along +y and angles grow
// toward +x: (1, 0) gives 90. The result lies between -180 and 180.
float Util::GetAngle180(float x, float y) {
    return std::atan2(x, y) * kDegreesPerRadian;
}

// Also starts at +y but turns the other way: (-1, 0) gives 90 and (1, 0) gives 270. Adding 360
// before fmod keeps its operand positive, since fmod takes the sign of its first argument.
float Util::GetAngle360(float x, float y) {
    return std::fmod(std::atan2(x, y) * -kDegreesPerRadian + 360.0f, 360.0f);
}

float Util::GetAngle0_360(float angle) {
    float result = std::fmod(angle, 360.0f);
    // fmod keeps the sign of the angle, so a negative remainder needs one full turn added: -30
    // becomes 330, while 750 becomes 30.
    if (result < 0.0f) result += 360.0f;
    return result;
}

// Takes degrees measured from +x, so 0 gives (1, 0).
engine::Vector3 Util::GetaAngleToDirection(float angle) {
    const float a = angle * kRadiansPerDegree;
    return {std::cos(a), std::sin(a), 0.0f};
}

// The quarter turn moves zero to +y, which matches GetAngle360: an angle of 90 gives (-1, 0), the
// direction that function reports as 90.
engine::Vector3 Util::GetAngleToDirN(float angle) {
    const float a = (angle + 90.0f) * kRadiansPerDegree;
    return {std::cos(a), std::sin(a), 0.0f};
}

// ---- Motion curves ------------------------------------------------------------------------------

engine::Vector3 Util::GetCurveCenterPos(engine::Vector3 start, engine::Vector3 end, float size) {
    // The generator is shared through the world, so the number and order of draws here affect
    // later random results elsewhere.
    engine::Random& random = engine::World::Current().random();
    const bool otherSide = random.Range(0, 2) == 1;
    float x = random.Range(size, 0.9f * size);
    if (otherSide) x = -x;
    const float y = random.Range(-size, -0.5f * size);
    // The control point sits near the start, a tenth of the way to the end, before the random
    // offset is added.
    return start + (end - start) * 0.1f + engine::Vector3{x, y, 0.0f};
}

// The end point is not used: the offset is from the start alone, and z moves by exactly range.z.
engine::Vector3 Util::GetCurveCenterVector(engine::Vector3 start, engine::Vector3, engine::Vector3 range) {
    engine::Random& random = engine::World::Current().random();
    const bool otherSide = random.Range(0, 2) == 1;
    float x = random.Range(range.x, 0.6f * range.x);
    if (otherSide) x = -x;
    const float y = random.Range(-range.y, -0.6f * range.y);
    return start + engine::Vector3{x, y, range.z};
}

std::array<engine::Vector3, 4> Util::GetCurveLinkPos(engine::Vector3 start, engine::Vector3 end, float) {
    const IngameConfig& config = ConfigManager::GetIngameConfig();
    engine::Random& random = engine::World::Current().random();
    const float sign = random.Range(0, 2) == 1 ? -1.0f : 1.0f;
    const float width = random.Range(config.CurveBottomWidthMin, config.CurveBottomWidthMax);
    const float height = random.Range(config.CurveBottomHeightMin, config.CurveBottomHeightMax);
    const engine::Vector3 side{start.x + sign * width, start.y + height, start.z};
    // Four control points in the order Bezier4 takes them. Doubling the middle point pulls the
    // curve harder toward the side: halfway along, it carries 3/4 of the weight.
    return {start, side, side, end};
}

// Linear blend, p0 at t = 0 and p1 at t = 1. t is not clamped, so values outside that range run
// past the ends.
engine::Vector3 Util::BezierCurve(float t, engine::Vector3 p0, engine::Vector3 p1) {
    return p0 * (1.0f - t) + p1 * t;
}

// Blends two linear blends, which gives a quadratic curve. At t = 0.5 the weights are 1/4, 1/2 and
// 1/4.
engine::Vector3 Util::BezierCurve(float t, engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2) {
    return BezierCurve(t, BezierCurve(t, p0, p1), BezierCurve(t, p1, p2));
}

// Cubic curve in expanded form. The four weights add up to 1; at mu = 0.5 they are 1/8, 3/8, 3/8
// and 1/8. It passes through p1 and p4 and is only pulled toward p2 and p3.
engine::Vector3 Util::Bezier4(engine::Vector3 p1, engine::Vector3 p2, engine::Vector3 p3, engine::Vector3 p4,
                              float mu) {
    const float m = 1.0f - mu;
    return p1 * (m * m * m) + p2 * (3.0f * mu * m * m) + p3 * (3.0f * mu * mu * m) + p4 * (mu * mu * mu);
}

// ---- Hooks --------------------------------------------------------------------------------------

void Util::SetLanguageTextSource(LanguageTextSource source) {
    State().languageText = std::move(source);
}

// The time strings get their patterns through here, so an installed source changes them too.
std::string Util::GetLanguageText(const std::string& textId) {
    const LanguageTextSource& source = State().languageText;
    return source ? source(textId) : LocalizedString::GetString(textId);
}

void Util::SetWebViewOpener(WebViewOpener opener) {
    State().webViewOpener = std::move(opener);
}

void Util::OpenWebView(const std::string& address) {
    if (State().webViewOpener) {
        State().webViewOpener(address);
        return;
    }
    engine::Log::Warning("web view: no web popup to open a page in");
}

void Util::ResetForTests() {
    // Drops all hooks, the clock offset, the screen sizes and the currency cache together, so one
    // test's settings do not reach the next.
    State() = UtilState{};
}
