#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace testsupport {

// A fresh folder of its own under the system temp dir (made by mkdtemp, so no other run, of this
// program or another, gets the same one), removed with everything in it at the end of scope.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "game_tests") {
        const std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()) + "-XXXXXX"))
                .string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (::mkdtemp(name.data()) == nullptr)
            throw std::filesystem::filesystem_error("cannot make a temp folder", pattern,
                                                    std::error_code(errno, std::generic_category()));
        path_ = name.data();
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& child) const { return path_ / child; }

private:
    std::filesystem::path path_;
};

}  // namespace testsupport
