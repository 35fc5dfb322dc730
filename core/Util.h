#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/CandyDepth.h"
#include "core/PlatformType.h"
#include "core/UtcDateTime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "pieces/CandyType.h"

// Small helpers that every subsystem calls: screen size, text to number, the clock and time
// strings, display strings, guest accounts, files under the app's folders, scene objects,
// platform queries, list shuffles, and the board geometry, piece depth and motion curves.
// Everything is static and runs on the main thread.
class Util {
public:
    // ---- Text formatting ------------------------------------------------------------------

    // Replaces "{n}" with args[n]. "{{" and "}}" are literal braces. A placeholder may carry an
    // alignment ("{0,5}" pads on the left, "{0,-5}" on the right) and a format part ("{0:N0}"),
    // which is ignored because the arguments are already text. An index without an argument, a
    // brace that opens or closes nothing, or an alignment wider than 1000 makes the whole format
    // fail (nullopt), so the caller can fall back to the unformatted text.
    static std::optional<std::string> FormatText(std::string_view pattern,
                                                 const std::vector<std::string>& args);

    // ---- Screen size ----------------------------------------------------------------------

    // Computes and stores the screen size in UI units and in world units. uiActiveHeight is the
    // UI root's active height in UI units, uiRootScale its local scale; the pixel size is the
    // engine's screen size.
    static void MakeScreenSize(float uiActiveHeight, engine::Vector3 uiRootScale);
    // Overwrites the size in UI units only.
    static void SetScreenSize(engine::Vector2 size);
    // (0, 0) before the first MakeScreenSize.
    static engine::Vector2 GetLocalScreenSize();
    static engine::Vector2 GetWorldScreenSize();

    // ---- Text to number (the one rule of the game: invalid text reads as 0) ----------------

    // White space at both ends, an optional sign, then decimal digits. Anything else, and a value
    // outside the signed 32-bit range, reads as 0.
    static int StringToInt(std::string_view text);
    // The same with 64 bits.
    static int64_t StringToInt64(std::string_view text);
    // The same grammar with a decimal point, ',' group separators in the whole part and an
    // exponent, in the invariant format. Invalid or non-finite text reads as 0.
    static float StringToFloat(std::string_view text);
    // The integer rule without the fallback: nullopt when the text is not an integer.
    static std::optional<int64_t> TryParseInt64(std::string_view text);

    // ---- The clock ------------------------------------------------------------------------

    // Whole seconds since 1970-01-01 00:00:00 UTC: the server-synchronised clock once it is set,
    // else the device's UTC clock.
    static int64_t GetCurrentUTCTime();
    // The device's UTC clock, whole seconds since 1970.
    static int64_t GetDeviceUTCTime();
    // Where the server-synchronised clock plugs in: a source that gives the clock's current
    // time once a server time has arrived and nullopt before. An empty source unplugs it.
    using ServerClockSource = std::function<std::optional<int64_t>()>;
    static void SetServerClockSource(ServerClockSource source);
    // Moves the device clock on by the seconds (a headless run's simulated time in the background).
    static void AdvanceDeviceClock(int64_t seconds);
    // Replaces the device clock (tests); an empty function restores the real one.
    static void SetDeviceClockForTests(std::function<int64_t()> clock);

    // The seconds are cut to a signed 32-bit integer first; divisions truncate toward zero.
    static int GetDayFromTime(int64_t seconds);
    static int GetHourFromTime(int64_t seconds);
    // The minute within its hour.
    static int GetMinuteFromTime(int64_t seconds);

    // ---- Time strings ---------------------------------------------------------------------

    // Lays a number out over a digit pattern: each '0' is one digit place (zero-filled), other
    // characters are copied; the number fills the places from the right, extra digits are kept
    // before the leftmost place, and a negative number gets a leading minus.
    static std::string LayoutDigits(int64_t number, std::string_view pattern);
    // m:ss, mm:ss, h:mm:ss or hh:mm:ss; with checkDay the hours are those within the day.
    static std::string GetTimeString(int64_t seconds, bool checkDay = false);
    // "{0}d : {1}h", "{0}h : {1}m" or "{0}m : {1}s", without padding.
    static std::string GetExpiredTimeString(int64_t secondsLeft);
    // The star league's countdown laid out over the language text of "6103"/"6108" (days and
    // hours), "6104"/"6109" (hours and minutes) or "6105"/"6110" (seconds); option picks the first
    // id of each pair.
    static std::string GetStarLeagueLeftTimeString(int64_t secondsLeft, bool option);

    // ---- Dates ----------------------------------------------------------------------------

    // "year-month-day hour:minute:second" (split at hyphens, spaces and colons after trimming).
    // A missing or non-integer field takes that field of the device clock's current UTC date.
    // nullopt when the result is not a real date and time.
    static std::optional<UtcDateTime> GetDateTimeUTC(std::string_view text);
    // Reads the event setting "PREIOD" ("start~end", both as year-month-day hour:minute:second).
    // Without the key, or when the value does not hold twelve fields forming two real dates,
    // both dates are the zero date (0001-01-01 00:00:00) and the result is false.
    static bool GetEventTimeParsing(const std::map<std::string, std::string>& eventSettings,
                                    UtcDateTime& start, UtcDateTime& end);
    // Whether a "hide for today" mark stored as whole seconds since 1970 (text; 0 when not a
    // number) was set on an earlier calendar day (UTC) than now.
    static bool IsNoViewCheckTime(std::string_view stored);

    // ---- Display strings ------------------------------------------------------------------

    // Digits grouped in threes with ',' and a leading minus for negatives: 1,234,567.
    static std::string GetCommaNumber(int64_t number);
    // Every backslash followed by 'n' becomes a line break.
    static std::string GetReplaceNewLine(std::string_view text);
    // Cleans a user name: invalid UTF-8 (unpaired surrogates included) becomes U+FFFD, NUL
    // characters are removed, white space is trimmed at both ends.
    static std::string ConvertAosName(std::string_view name);
    // The cleaned name; when it is longer than length characters (code points), its first length
    // characters followed by "..".
    static std::string ReduceString(std::string_view text, int length);
    // Sets a label's text and returns its width in UI units.
    using LabelMeasure = std::function<float(const std::string& text)>;
    // Fits a cleaned name into a label's width: tries prefixes of 0, 1, 2 ... characters (never
    // the whole text) and cuts before the first that is wider than labelSize, adding "..". Without
    // a label the cleaned text is returned. The label is left holding the last prefix tried.
    static std::string ReduceString(std::string_view text, float labelSize, const LabelMeasure& label);
    // The text without every character that occurs in except.
    static std::string GetExceptString(std::string_view text, std::string_view except);
    // "k1=v1&k2=v2" style maps. An entry with no value separator gives key -> nullopt; further
    // parts after the value are ignored. A key listed twice keeps its first value (logged).
    static std::map<std::string, std::optional<std::string>> GetKeyValue(std::string_view text,
                                                                         char entrySeparator,
                                                                         char valueSeparator);
    // Masks a name: empty stays empty, one character becomes "*", else the second character is "*".
    static std::string GetKakaoNameEx(std::string_view name);
    // The currency symbol of a three-letter ISO 4217 code (any case), the code itself when no
    // culture knows it, and the empty text for a code that is not three characters long.
    static std::string TryGetCurrencySymbol(std::string_view code);

    // ---- Guest accounts -------------------------------------------------------------------

    static bool IsGuestAccount(std::string_view userId);
    // The language text of the guest name picked from the id's last digits ("12001".."12099").
    static std::string GetGuestUserNicName(std::string_view userId);
    // The text id GetGuestUserNicName looks up.
    static std::string GetGuestUserNicNameTextId(std::string_view userId);
    static int GetGuestUserImgIndex(std::string_view userId);
    // "profile_" + the index with at least two digits.
    static std::string GetGuestPicture(int index);
    // "Guest|profile_" + the two-digit index.
    static std::string GetGuestTypeAndProfileName(int index);
    static bool IsGuestPicture(std::string_view picture);
    // "profile_00" for an empty value, the name of "Guest|name", else the empty text.
    static std::string GetGuestPicture(std::string_view picture);

    // ---- Files ----------------------------------------------------------------------------
    // The base folder is the persistent data folder, or the cache folder when temporary is true.
    // Folder and file names are relative: an absolute name or a ".." part is refused (logged;
    // writes fail, reads give nothing).

    // base/folder/file; creates base/folder when it is missing.
    static std::filesystem::path GetLocalSavePath(std::string_view folder, std::string_view file,
                                                  bool temporary);
    // Creates or replaces persistent/folder/file with the text. False for an empty file name.
    static bool SaveStringToFile(std::string_view text, std::string_view folder, std::string_view file);
    // The whole file as UTF-8 text (a byte-order mark of UTF-8, UTF-16 or UTF-32 is honoured and
    // dropped); nullopt when the file is missing.
    static std::optional<std::string> LoadFileToString(std::string_view folder, std::string_view file,
                                                       bool temporary);
    // File bytes as UTF-8 text, by the rule of LoadFileToString.
    static std::string FileText(std::string_view bytes);
    static bool SaveBytesToFile(std::string_view bytes, const std::filesystem::path& path);
    static bool SaveBytesToFile(std::string_view bytes, std::string_view folder, std::string_view file,
                                bool temporary);
    static bool SaveBytesToFileInStreamingAssets(std::string_view bytes, std::string_view folder,
                                                 std::string_view file);
    static std::optional<std::string> LoadBytesToFile(const std::filesystem::path& path);
    static std::optional<std::string> LoadFileToBytes(std::string_view folder, std::string_view file,
                                                      bool temporary);
    static std::optional<std::string> LoadFileToBytesInStreamingAssets(std::string_view folder,
                                                                       std::string_view file);
    // Creates nothing.
    static bool ExistsFile(std::string_view folder, std::string_view file, bool temporary);
    // A missing file is not an error.
    static bool DeleteFile(std::string_view folder, std::string_view file, bool temporary);
    // Trims the path and replaces "Assets/" with the packaged assets folder and "/".
    static std::string GetAssetPathToFullPath(std::string_view path);
    // An editor-time search; the game finds nothing.
    static std::vector<std::string> AssetDatabaseFindAssets(std::string_view filter,
                                                            const std::vector<std::string>& folders);
    // Does nothing.
    static void format_byte(std::string_view bytes);

    // ---- Scene objects --------------------------------------------------------------------

    // Where the built-in object templates come from: a loader that gives the template at a
    // resource path, or null. Until one is plugged in every path is missing.
    using TemplateLoader = std::function<const engine::GameObject*(std::string_view path)>;
    static void SetBuiltInTemplateLoader(TemplateLoader loader);
    // Instantiates the built-in template at the path, names the copy and, with a parent, moves it
    // under the parent keeping its local position, rotation and scale. Null for a missing template.
    static engine::GameObject* CreateGameObject(engine::GameObject* parent, std::string_view resourcePath,
                                                std::string_view name);
    static engine::GameObject* CreateGameObject(engine::GameObject* parent, const engine::GameObject* prefab,
                                                std::string_view name);
    // The T on the named direct child (or the descendant at a "a/b" path) of transform, or on
    // transform itself when name is empty. Null when the object or the component is missing.
    template <class T>
    static T* GetComponent(const engine::GameObject* transform, std::string_view name) {
        if (!transform) return nullptr;
        const engine::GameObject* target = name.empty() ? transform : transform->Find(name);
        return target ? target->GetComponent<T>() : nullptr;
    }
    // Whether the component is missing or destroyed.
    template <class T>
    static bool IsNotComponentOrNull(const engine::Ref<T>& component) {
        return component.get() == nullptr;
    }

    // ---- Platform -------------------------------------------------------------------------

    // Whether the device reports no internet reachability.
    static bool IsNotReachableNetwork();
    static bool IsWebPlatform() { return false; }
    // "I", "A", "FC", "FD"; the empty text for any other value.
    static std::string GetOsShotString(PLATFORM platform);
    // The developer switch for a tall screen with a notch; false until a source is plugged in.
    static bool IsIPhoneX();
    static void SetIPhoneXSource(std::function<bool()> source);
    // Whether the build's version is lower than version (three numbers joined by '.', compared
    // number by number). An empty version gives false.
    static bool NeedForceUpdate(std::string_view version);
    // <0, 0 or >0 as a is lower than, equal to or higher than b, number by number (missing or
    // invalid numbers read as 0).
    static int CompareVersion(std::string_view a, std::string_view b);

    // ---- Lists ----------------------------------------------------------------------------

    // For i from the count down to 2: j uniform in [0, i - 1] from the world's random source,
    // then elements j and i - 1 change places.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        engine::Random& random = engine::World::Current().random();
        for (size_t i = list.size(); i > 1; --i) {
            const size_t j = static_cast<size_t>(random.Range(0, static_cast<int>(i)));
            std::swap(list[j], list[i - 1]);
        }
    }
    // Exchanges elements a and b; nothing when either is outside the list.
    template <class T>
    static void Swap(std::vector<T>& list, size_t a, size_t b) {
        if (a >= list.size() || b >= list.size()) return;
        std::swap(list[a], list[b]);
    }
    // For each position p: takes out the element at p and inserts it at a position drawn from
    // 0 to count - 2. The generator is a fresh one seeded with a number 0 to 999 drawn from the
    // world's random source, so seeded runs repeat. Returns the same list.
    template <class T>
    static std::vector<T>& CandyRandomShuffle(std::vector<T>& list) {
        engine::Random random(static_cast<uint64_t>(engine::World::Current().random().Range(0, 1000)));
        const int count = static_cast<int>(list.size());
        for (int p = 0; p < count; ++p) {
            T item = std::move(list[static_cast<size_t>(p)]);
            list.erase(list.begin() + p);
            const int at = random.Range(0, count - 1);
            list.insert(list.begin() + at, std::move(item));
        }
        return list;
    }

    // ---- Board geometry (integer arithmetic, truncating divisions) --------------------------

    static int CalcRowPos(int row);        // row × 66 + 33, the x of the cell centre
    static int CalcColumnPos(int column);  // column × 70 + 35, the y of the cell centre
    static int CalcRow(int x);             // x / 66
    static int CalcColumn(int y);          // y / 70
    // The cell centre with the piece depth of CandyConstData::GetCandyPosZ as z.
    static engine::Vector3 CalcLocalPosition(int row, int column, CandyType type);

    // ---- Piece depth ----------------------------------------------------------------------

    static float MakeCandyDepth(int row, int column, CandyType type);
    // The layer order of a depth class, 999 for a class without one.
    static int GetCandyLayerOrder(CandyDepth depth);

    // ---- Angles ---------------------------------------------------------------------------

    // Degrees from the +y axis, positive toward +x, -180 to 180.
    static float GetAngle180(float x, float y);
    // The same angle in the opposite sense, 0 up to 360.
    static float GetAngle360(float x, float y);
    static float GetAngle0_360(float angle);
    // (cos a, sin a, 0) with a = angle in radians.
    static engine::Vector3 GetaAngleToDirection(float angle);
    // (cos a, sin a, 0) with a = angle + 90 degrees.
    static engine::Vector3 GetAngleToDirN(float angle);

    // ---- Motion curves (random numbers from the world's source) -----------------------------

    static engine::Vector3 GetCurveCenterPos(engine::Vector3 start, engine::Vector3 end, float size);
    static engine::Vector3 GetCurveCenterVector(engine::Vector3 start, engine::Vector3 end,
                                                engine::Vector3 range);
    // start, a side point twice, end; the side point comes from the in-game settings.
    static std::array<engine::Vector3, 4> GetCurveLinkPos(engine::Vector3 start, engine::Vector3 end,
                                                          float size);
    static engine::Vector3 BezierCurve(float t, engine::Vector3 p0, engine::Vector3 p1);
    static engine::Vector3 BezierCurve(float t, engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2);
    static engine::Vector3 Bezier4(engine::Vector3 p1, engine::Vector3 p2, engine::Vector3 p3,
                                   engine::Vector3 p4, float mu);

    // ---- Hooks for the subsystems built on top -------------------------------------------

    // The text of a text id in the current language (an id without a text gives the id): the
    // game's texts (LocalizedString) unless another source is plugged in (tests).
    using LanguageTextSource = std::function<std::string(const std::string& textId)>;
    static void SetLanguageTextSource(LanguageTextSource source);
    static std::string GetLanguageText(const std::string& textId);

    // Opens an address in the in-app web popup as a plain view, so no result reaches the popup
    // queue (guide, terms and notice links). The view layer plugs the opener in; without one
    // nothing opens (logged).
    using WebViewOpener = std::function<void(const std::string& address)>;
    static void SetWebViewOpener(WebViewOpener opener);
    static void OpenWebView(const std::string& address);

    // Forgets the stored screen sizes, the currency cache and every plugged-in source.
    static void ResetForTests();
};
