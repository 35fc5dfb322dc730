/*
 * Parses JSON text into values and answers questions about object keys. Key order comes from a SAX
 * walk that tracks nesting depth, collects names inside the wanted object and stops at its end.
 * The walk's result counts only if that end was reached.
 */
#include "engine/codec/JsonRecord.h"

namespace engine::codec {

namespace {

// Walks JSON text without building it and collects the keys of one object of the top level.
class KeyOrderWalk : public nlohmann::json_sax<nlohmann::json> {
public:
    // Keeps a view and a reference, so both arguments must outlive the walk.
    KeyOrderWalk(std::string_view wanted, std::vector<std::string>& keys) : wanted_(wanted), keys_(keys) {}

    bool null() override { return Scalar(); }
    bool boolean(bool) override { return Scalar(); }
    bool number_integer(number_integer_t) override { return Scalar(); }
    bool number_unsigned(number_unsigned_t) override { return Scalar(); }
    bool number_float(number_float_t, const string_t&) override { return Scalar(); }
    bool string(string_t&) override { return Scalar(); }
    bool binary(binary_t&) override { return Scalar(); }
    bool start_object(std::size_t) override {
        ++depth_;
        // Depth 2 with the flag set means the value of the wanted top-level key. For "b" in
        // {"a":{"x":1},"b":{"y":2}} only "y" is collected.
        if (depth_ == 2) collecting_ = wantedNext_;
        wantedNext_ = false;
        return true;
    }
    bool key(string_t& name) override {
        if (depth_ == 1)
            wantedNext_ = name == wanted_;
        else if (collecting_ && depth_ == 2)
            keys_.push_back(name);
        return true;
    }
    bool end_object() override {
        // The wanted object is complete: nothing further is needed.
        if (collecting_ && depth_ == 2) {
            // Returning false also ends the parse, so complete_ is what tells this stop from a
            // syntax error.
            complete_ = true;
            return false;
        }
        --depth_;
        return true;
    }
    bool start_array(std::size_t) override {
        ++depth_;
        wantedNext_ = false;
        return true;
    }
    bool end_array() override {
        --depth_;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

    bool complete() const { return complete_; }

private:
    bool Scalar() {
        // The wanted key held a plain value, so a later object must not be taken for it.
        wantedNext_ = false;
        return true;
    }

    std::string_view wanted_;
    std::vector<std::string>& keys_;
    int depth_ = 0;
    bool wantedNext_ = false;
    bool collecting_ = false;
    bool complete_ = false;
};

}  // namespace

std::vector<std::string> ObjectKeyOrder(std::string_view text, std::string_view key) {
    std::vector<std::string> keys;
    KeyOrderWalk walk(key, keys);
    try {
        nlohmann::json::sax_parse(text.begin(), text.end(), &walk);
    } catch (const nlohmann::json::exception&) {
        keys.clear();
    }
    // A text that breaks off inside the object tells nothing reliable.
    if (!walk.complete()) keys.clear();
    return keys;
}

bool HasKey(const nlohmann::json& json, std::string_view key) {
    // The is_object test also makes arrays and scalars answer false.
    return json.is_object() && json.contains(key);
}

std::optional<nlohmann::json> ParseJson(std::string_view text) {
    auto json = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    // With exceptions off, a syntax error yields a discarded value, which is distinct from a
    // parsed null.
    if (json.is_discarded()) return std::nullopt;
    return json;
}

}  // namespace engine::codec
