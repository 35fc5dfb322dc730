#include "engine/io/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "engine/io/Log.h"

namespace engine::io {

namespace {

std::optional<std::size_t> gFailAfterBytes;
std::optional<faults::WriteFault> gFault;
std::size_t gWrites = 0;

// The fault that stops this write at `step`, if any.
const faults::WriteFault* FaultAt(std::size_t writeIndex, faults::WriteStep step) {
    return gFault && gFault->writeIndex == writeIndex && gFault->step == step ? &*gFault : nullptr;
}

std::string ErrnoText(int err) {
    return std::generic_category().message(err);
}

// Writes all of `bytes`, or fails with `err` set. The test hook cuts the write short.
bool WriteAll(int fd, std::string_view bytes, std::size_t writeIndex, int& err) {
    std::size_t limit = bytes.size();
    bool cutShort = false;
    if (gFailAfterBytes && *gFailAfterBytes < bytes.size()) {
        limit = *gFailAfterBytes;
        cutShort = true;
    }
    if (const faults::WriteFault* fault = FaultAt(writeIndex, faults::WriteStep::Bytes)) {
        limit = std::min(limit, fault->bytes);
        cutShort = true;
    }
    std::size_t done = 0;
    while (done < limit) {
        const ssize_t n = ::write(fd, bytes.data() + done, limit - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (cutShort) {
        err = ENOSPC;
        return false;
    }
    return true;
}

// Makes the rename itself durable. A failure here does not undo the write, so it is only noted.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    if (::fsync(fd) != 0) {
        Log::Debug("files: could not flush folder ", folder, ": ", ErrnoText(errno));
    }
    ::close(fd);
}

}  // namespace

namespace faults {
void FailWritesAfterBytes(std::optional<std::size_t> n) {
    gFailAfterBytes = n;
}

void FailWrite(std::optional<WriteFault> fault) {
    gFault = fault;
    gWrites = 0;
}

std::size_t WritesSinceFault() {
    return gWrites;
}
}  // namespace faults

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) Log::Warning("files: could not open ", path, ": ", ErrnoText(errno));
        return std::nullopt;
    }
    std::string content;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            Log::Warning("files: could not read ", path, ": ", ErrnoText(errno));
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        content.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return content;
}

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                     std::optional<std::filesystem::perms> mode) {
    if (path.empty() || !path.has_filename()) {
        Log::Error("files: cannot write to ", path, ": not a file path");
        return false;
    }
    const std::filesystem::path folder = path.parent_path();
    if (!folder.empty() && !EnsureDirectory(folder)) {
        Log::Error("files: could not write ", path, ": its folder could not be made");
        return false;
    }
    std::filesystem::path temporary = path;
    temporary += ".tmp-" + std::to_string(::getpid());
    const std::size_t writeIndex = gWrites++;

    const mode_t createMode = mode ? static_cast<mode_t>(*mode) : 0666;
    int fd = -1;
    if (FaultAt(writeIndex, faults::WriteStep::Create))
        errno = EACCES;
    else
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, createMode);
    if (fd < 0) {
        Log::Error("files: could not create ", temporary, ": ", ErrnoText(errno));
        return false;
    }
    const auto fail = [&](std::string_view step, int err) {
        ::close(fd);
        ::unlink(temporary.c_str());
        Log::Error("files: could not write ", path, " (", step, " ", temporary, "): ", ErrnoText(err));
        return false;
    };
    // A stale temporary may have had another mode; fix it before the first byte goes in.
    if (mode && ::fchmod(fd, createMode) != 0) return fail("setting the mode of", errno);
    int err = 0;
    if (!WriteAll(fd, bytes, writeIndex, err)) return fail("writing", err);
    if (FaultAt(writeIndex, faults::WriteStep::Flush)) return fail("flushing", EIO);
    if (::fsync(fd) != 0) return fail("flushing", errno);
    if (::close(fd) != 0) {
        err = errno;
        ::unlink(temporary.c_str());
        Log::Error("files: could not write ", path, " (closing ", temporary, "): ", ErrnoText(err));
        return false;
    }
    const bool renameFault = FaultAt(writeIndex, faults::WriteStep::Rename) != nullptr;
    if (renameFault || ::rename(temporary.c_str(), path.c_str()) != 0) {
        err = renameFault ? EIO : errno;
        ::unlink(temporary.c_str());
        Log::Error("files: could not replace ", path, " with ", temporary, ": ", ErrnoText(err));
        return false;
    }
    SyncFolder(folder);
    return true;
}

std::size_t RemoveLeftoverTemporaries(const std::filesystem::path& folder) {
    constexpr std::string_view marker = ".tmp-";
    std::size_t removed = 0;
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string name = it->path().filename().string();
        const std::size_t at = name.rfind(marker);
        if (at == std::string::npos || at == 0) continue;
        const std::string digits = name.substr(at + marker.size());
        if (digits.empty() || digits.size() > 9 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const pid_t writer = static_cast<pid_t>(std::stol(digits));
        if (writer == ::getpid() || (writer > 0 && (::kill(writer, 0) == 0 || errno == EPERM))) continue;
        std::error_code removeError;
        if (std::filesystem::remove(it->path(), removeError)) ++removed;
    }
    if (removed > 0)
        Log::Info("files: removed ", removed, " temporaries that an interrupted run left in ", folder);
    return removed;
}

bool RemoveFile(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (ec) {
        Log::Error("files: could not remove ", path, ": ", ec.message());
        return false;
    }
    return true;
}

bool EnsureDirectory(const std::filesystem::path& path, std::optional<std::filesystem::perms> mode) {
    if (path.empty()) {
        Log::Error("files: cannot make a folder with an empty path");
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec && !std::filesystem::is_directory(path)) {
        Log::Error("files: could not make folder ", path, ": ", ec.message());
        return false;
    }
    if (!std::filesystem::is_directory(path, ec)) {
        Log::Error("files: ", path, " exists but is not a folder");
        return false;
    }
    if (mode) {
        std::filesystem::permissions(path, *mode, std::filesystem::perm_options::replace, ec);
        if (ec) {
            Log::Error("files: could not set the mode of folder ", path, ": ", ec.message());
            return false;
        }
    }
    return true;
}

bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

}  // namespace engine::io
