#pragma once

// The development server's store, read-only, straight from its SQLite file: what the server
// kept of a run, for tests that compare it with the client. The test target links sqlite3.

#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace testsupport {

class StoreReader {
public:
    explicit StoreReader(const std::filesystem::path& file) {
        const std::string uri = "file:" + file.string() + "?mode=ro";
        if (sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
            SQLITE_OK) {
            sqlite3_close(db_);
            throw std::runtime_error("cannot open the server's store " + file.string());
        }
        sqlite3_busy_timeout(db_, 5000);  // the server may be writing
    }
    ~StoreReader() { sqlite3_close(db_); }
    StoreReader(const StoreReader&) = delete;
    StoreReader& operator=(const StoreReader&) = delete;

    // Every row of the query, each a JSON object of its columns; `bind` fills the first "?"
    // (a string or an integer).
    std::vector<nlohmann::json> Rows(const std::string& sql, const nlohmann::json& bind = nullptr) const {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("bad query: ") + sqlite3_errmsg(db_));
        if (bind.is_string())
            sqlite3_bind_text(statement, 1, bind.get_ref<const std::string&>().c_str(), -1, SQLITE_TRANSIENT);
        else if (bind.is_number_integer())
            sqlite3_bind_int64(statement, 1, bind.get<sqlite3_int64>());
        std::vector<nlohmann::json> rows;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            nlohmann::json row = nlohmann::json::object();
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const char* name = sqlite3_column_name(statement, i);
                if (sqlite3_column_type(statement, i) == SQLITE_INTEGER)
                    row[name] = sqlite3_column_int64(statement, i);
                else if (const unsigned char* text = sqlite3_column_text(statement, i))
                    row[name] = reinterpret_cast<const char*>(text);
            }
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(statement);
        return rows;
    }

private:
    sqlite3* db_ = nullptr;
};

}  // namespace testsupport
