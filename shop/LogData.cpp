/*
 * Turns the fields a record lists in Fields() into a dictionary, a plain value list or one line of
 * text. Fields() is asked anew on each call and hands out pointers, so the results show the
 * record's current values.
 */
#include "shop/LogData.h"

namespace {

std::string ValueText(const int* number, const std::string* text) {
    return number ? std::to_string(*number) : *text;
}

}  // namespace

std::optional<LogData::Dictionary> LogData::GetDictionary() const {
    const std::vector<Field> fields = Fields();
    if (fields.empty()) return std::nullopt;
    Dictionary out;
    for (const Field& field : fields) {
        // An AbovePositive field of 0 is left out here, yet GetList still holds it as "0", so
        // positions in the two results can differ.
        const bool shown = field.shown == Shown::Always ||
                           (field.shown == Shown::AbovePositive && field.number && *field.number > 0) ||
                           (field.shown == Shown::WhenNotEmpty && field.text && !field.text->empty());
        if (shown) out.emplace_back(field.name, ValueText(field.number, field.text));
    }
    return out;
}

std::optional<std::vector<std::string>> LogData::GetList() const {
    const std::vector<Field> fields = Fields();
    if (fields.empty()) return std::nullopt;
    std::vector<std::string> out;
    out.reserve(fields.size());
    for (const Field& field : fields)
        out.push_back(ValueText(field.number, field.text));
    return out;
}

std::string LogData::Describe(const char* prefix) const {
    std::string out = prefix;
    // Fields a=1 and b=x after prefix "P " give "P a:1/b:x/"; without fields only the prefix
    // remains.
    if (const std::optional<Dictionary> dictionary = GetDictionary())
        for (const auto& [key, value] : *dictionary)
            out += key + ":" + value + "/";
    return out;
}
