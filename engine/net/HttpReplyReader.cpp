/*
 * Turns the bytes of a connection into one finished reply or an error text, as a state machine
 * that can stop at any byte and go on with the next piece. Feed loops over FeedHead and FeedBody,
 * which return how many bytes they used. FeedHead gathers bytes until a blank line, and ReadHead
 * then settles the status, the headers and how the body ends. FeedBody works through left_,
 * chunkPart_ and line_, which carry its place between calls. The caller must call End when the
 * connection closes, because a body without a stated length is finished only there.
 */
#include "engine/net/HttpReplyReader.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace engine::net {

namespace {

// Bodies and chunks above this are refused as nonsense before any limit is looked at (2^53).
constexpr std::uint64_t kLargestLength = std::uint64_t{1} << 53;

std::string_view TrimSpace(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

std::string LowerText(std::string_view text) {
    std::string lower(text);
    // A byte above 127 may be negative as a char, and std::tolower is undefined for negative
    // values other than EOF, hence the cast.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// A header name's characters (RFC 9110 token).
bool IsTokenChar(char c) {
    if (std::isalnum(static_cast<unsigned char>(c))) return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// A decimal length, digits only; none when it is not one or too large.
std::optional<std::uint64_t> DecimalLength(std::string_view text) {
    // Sixteen digits make at most 9999999999999999, far below what 64 bits hold, so the loop
    // cannot overflow and the exact bound of 2^53 is left to the check after it. Leading zeros
    // count as digits.
    if (text.empty() || text.size() > 16) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value > kLargestLength) return std::nullopt;
    return value;
}

// Whether a comma-separated header value lists `token` (no case).
bool ListsToken(std::string_view value, std::string_view token) {
    // Only the value is lowered, so `token` must be passed in lower case. Parts are compared
    // whole, so "close" does not match inside a longer word.
    while (!value.empty()) {
        const std::size_t comma = value.find(',');
        if (LowerText(TrimSpace(value.substr(0, comma))) == token) return true;
        if (comma == std::string_view::npos) break;
        value.remove_prefix(comma + 1);
    }
    return false;
}

}  // namespace

void HttpReplyReader::Fail(std::string text) {
    state_ = State::Failed;
    error_ = std::move(text);
}

void HttpReplyReader::Finish() {
    state_ = State::Done;
}

// One piece may hold interim replies, the head and the body, so the loop hands what is left to
// whichever state the last step reached. With "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nhiX",
// the first round takes the head, the second takes "hi", and X stays with the caller.
std::size_t HttpReplyReader::Feed(std::string_view bytes) {
    std::size_t taken = 0;
    while (taken < bytes.size() && (state_ == State::Head || state_ == State::Body)) {
        const std::string_view rest = bytes.substr(taken);
        const std::size_t used = state_ == State::Head ? FeedHead(rest) : FeedBody(rest);
        taken += used;
        if (used == 0) break;
    }
    return taken;
}

void HttpReplyReader::End() {
    if (state_ == State::Body && bodyKind_ == BodyKind::ToEnd) {
        Finish();
        return;
    }
    // An interim reply leaves head_ empty and status_ at 0, so a connection that closes right
    // after a 100 Continue also reads as one without a reply.
    if (state_ == State::Head && head_.empty() && status_ == 0) {
        Fail("the connection closed without a reply");
        return;
    }
    if (state_ == State::Head || state_ == State::Body)
        Fail("the connection closed before the reply was complete");
}

std::size_t HttpReplyReader::FeedHead(std::string_view bytes) {
    // The head ends at an empty line ("\r\n\r\n", or bare line feeds).
    const std::size_t before = head_.size();
    // When head_ is exactly full, room is 0. The 4 extra bytes still let it grow past the limit,
    // so the size checks below fail the reply instead of Feed stopping with nothing taken. They
    // also bound what is copied from a large piece.
    const std::size_t room = kMaxHeadBytes - std::min(kMaxHeadBytes, before);
    const std::size_t look = std::min(bytes.size(), room + 4);
    head_.append(bytes.substr(0, look));
    const std::size_t from = before >= 3 ? before - 3 : 0;
    std::size_t end = std::string::npos;
    // The tests look back into bytes stored by earlier calls, so an end split between pieces is
    // found: after "\r\n\r" a lone "\n" completes it.
    for (std::size_t i = from; i < head_.size(); ++i) {
        if (head_[i] != '\n') continue;
        if (i >= 1 && head_[i - 1] == '\n') {
            end = i + 1;
            break;
        }
        if (i >= 2 && head_[i - 1] == '\r' && head_[i - 2] == '\n') {
            end = i + 1;
            break;
        }
    }
    if (end == std::string::npos) {
        if (head_.size() > kMaxHeadBytes) Fail("the reply's headers are longer than 64 KiB");
        return look;
    }
    if (end > kMaxHeadBytes) {
        Fail("the reply's headers are longer than 64 KiB");
        return look;
    }
    // Only bytes up to the end of the head count as taken. With 10 bytes stored before and the end
    // at 14, 4 are used; whatever was appended beyond that is dropped with head_ and read again by
    // Feed.
    const std::size_t used = end - before;
    // ReadHead works on views, so it gets a copy that outlives the clearing. head_ must be empty
    // again because another head follows an interim reply.
    const std::string head = head_.substr(0, end);
    head_.clear();
    if (!ReadHead(head)) return used;
    return used;
}

// Stores status_ and headers_ only after the status line and all header lines have passed. True
// does not mean the reply is complete: state_ is then Head after an interim reply, Body when bytes
// are to come, or Done.
bool HttpReplyReader::ReadHead(std::string_view head) {
    std::vector<std::string_view> lines;
    while (!head.empty()) {
        const std::size_t feed = head.find('\n');
        std::string_view line = head.substr(0, feed);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (feed == std::string_view::npos) break;
        head.remove_prefix(feed + 1);
    }
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    if (lines.empty()) {
        Fail("the reply has no status line");
        return false;
    }
    // "HTTP/1.1 200 OK": the version, three digits, a reason that may be empty.
    const std::string_view statusLine = lines.front();
    // The length test comes first so that the fixed positions can be indexed: the minor version at
    // 7, a space at 8, the status at 9 to 11 and a space at 12 if anything follows. "HTTP/1.1 200"
    // has exactly 12 characters.
    if (statusLine.size() < 12 || !statusLine.starts_with("HTTP/1.") || statusLine[8] != ' ' ||
        !std::isdigit(static_cast<unsigned char>(statusLine[7])) ||
        (statusLine.size() > 12 && statusLine[12] != ' ')) {
        Fail("the reply's status line is not HTTP/1.x");
        return false;
    }
    int status = 0;
    for (std::size_t i = 9; i < 12; ++i) {
        const char c = statusLine[i];
        if (c < '0' || c > '9') {
            Fail("the reply's status is not a number");
            return false;
        }
        status = status * 10 + (c - '0');
    }
    if (status < 100) {
        Fail("the reply's status is not a number");
        return false;
    }
    const bool http10 = statusLine[7] == '0';

    std::map<std::string, std::string> headers;
    if (lines.size() - 1 > kMaxHeaders) {
        Fail("the reply has more than 200 headers");
        return false;
    }
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.empty() || line.front() == ' ' || line.front() == '\t') {
            Fail("the reply has a folded or empty header line");
            return false;
        }
        const std::size_t colon = line.find(':');
        // The name must be token characters right up to the colon, so "Name : x", with a space
        // before the colon, is refused.
        if (colon == std::string_view::npos || colon == 0 ||
            !std::all_of(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(colon), IsTokenChar)) {
            Fail("the reply has a header line that is not a header");
            return false;
        }
        const std::string_view value = TrimSpace(line.substr(colon + 1));
        // "Connection: a" followed by "connection: b" becomes one entry "a, b", which is why the
        // checks of the connection and length headers below read lists.
        auto [it, inserted] = headers.try_emplace(LowerText(line.substr(0, colon)), value);
        if (!inserted) {
            it->second += ", ";
            it->second += value;
        }
    }

    if (status < 200) {
        // An interim reply (100 Continue, 103 Early Hints) before the final one; a switch of
        // protocols was never asked for.
        if (status == 101) {
            Fail("the server switched protocols unasked");
            return false;
        }
        // state_ stays Head and the headers just parsed are dropped, so Feed goes on with the next
        // head.
        return true;
    }
    status_ = status;
    headers_ = std::move(headers);
    const auto connection = headers_.find("connection");
    // HTTP/1.0 closes unless the server says keep-alive; the other minor versions stay open unless
    // it says close.
    keepAlive_ = http10 ? connection != headers_.end() && ListsToken(connection->second, "keep-alive")
                        : connection == headers_.end() || !ListsToken(connection->second, "close");

    // This must come before the length headers are looked at: a reply to HEAD may state a
    // Content-Length of 500 and send none of it, and waiting for those bytes would stall or
    // swallow the next reply.
    if (replyToHead_ || status == 204 || status == 304) {
        Finish();
        return true;
    }
    const auto coding = headers_.find("transfer-encoding");
    const auto length = headers_.find("content-length");
    if (coding != headers_.end()) {
        // Two statements of where the body ends could disagree, and picking the wrong one would
        // leave body bytes to be taken for another reply.
        if (length != headers_.end()) {
            Fail("the reply has both a Content-Length and a Transfer-Encoding");
            return false;
        }
        // The whole value is compared, so "gzip, chunked" is refused too; chunks are the only
        // coding undone here.
        if (LowerText(TrimSpace(coding->second)) != "chunked") {
            Fail("the reply's transfer coding is not chunked");
            return false;
        }
        bodyKind_ = BodyKind::Chunked;
        chunkPart_ = ChunkPart::Size;
        state_ = State::Body;
        return true;
    }
    if (length != headers_.end()) {
        // A repeated header must repeat the same length.
        std::optional<std::uint64_t> stated;
        std::string_view values = length->second;
        // "5, 5" from a repeated header passes as 5. "5, 6" fails, and so does "5,", because its
        // empty last part is not a length.
        while (true) {
            const std::size_t comma = values.find(',');
            const std::optional<std::uint64_t> one = DecimalLength(TrimSpace(values.substr(0, comma)));
            if (!one || (stated && *stated != *one)) {
                Fail("the reply's Content-Length is not one length");
                return false;
            }
            stated = one;
            if (comma == std::string_view::npos) break;
            values.remove_prefix(comma + 1);
        }
        if (maxBodyBytes > 0 && *stated > maxBodyBytes) {
            Fail("the reply's body is larger than " + std::to_string(maxBodyBytes) + " bytes");
            return false;
        }
        contentLength_ = stated;
        left_ = *stated;
        bodyKind_ = BodyKind::Length;
        // Feed calls FeedBody only while there are bytes to give, so an empty body must finish
        // here or it would wait for bytes that do not come.
        if (left_ == 0) {
            Finish();
            return true;
        }
        state_ = State::Body;
        return true;
    }
    // Neither: the body ends with the connection.
    bodyKind_ = BodyKind::ToEnd;
    // The close that marks the end of the body uses up the connection, whatever the Connection
    // header said.
    keepAlive_ = false;
    state_ = State::Body;
    return true;
}

bool HttpReplyReader::TakeBody(std::string_view bytes) {
    // A piece that would pass the limit is refused whole: with 8 bytes held, a limit of 10 and 5
    // arriving, body_ stays at 8. A limit of 0 means none.
    if (maxBodyBytes > 0 && body_.size() + bytes.size() > maxBodyBytes) {
        Fail("the reply's body is larger than " + std::to_string(maxBodyBytes) + " bytes");
        return false;
    }
    body_.append(bytes);
    return true;
}

// Takes one step and returns; Feed calls again for the rest. A chunked body goes round Size, Data
// and DataEnd until a size of 0 leads to Trailer: for "3\r\nabc\r\n0\r\n\r\n" the steps take 3, 3,
// 2, 3 and 2 bytes, and the last one finishes the reply.
std::size_t HttpReplyReader::FeedBody(std::string_view bytes) {
    if (bodyKind_ == BodyKind::ToEnd) {
        TakeBody(bytes);
        return bytes.size();
    }
    if (bodyKind_ == BodyKind::Length) {
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(left_, bytes.size()));
        if (!TakeBody(bytes.substr(0, count))) return count;
        left_ -= count;
        if (left_ == 0) Finish();
        return count;
    }
    // Chunked: one part at a time.
    if (chunkPart_ == ChunkPart::Data) {
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(left_, bytes.size()));
        if (!TakeBody(bytes.substr(0, count))) return count;
        left_ -= count;
        if (left_ == 0) chunkPart_ = ChunkPart::DataEnd;
        return count;
    }
    // A line: a chunk's size, the line end after its data, or a trailer line.
    const std::size_t feed = bytes.find('\n');
    const std::size_t count = feed == std::string_view::npos ? bytes.size() : feed + 1;
    // A line may come in parts: until its line feed arrives, the bytes count as taken and wait in
    // line_ for the next call.
    line_.append(bytes.substr(0, count));
    const std::size_t limit = chunkPart_ == ChunkPart::Trailer ? kMaxHeadBytes : kMaxLineBytes;
    if (line_.size() > limit) {
        Fail(chunkPart_ == ChunkPart::Trailer ? "the reply's trailers are longer than 64 KiB"
                                              : "the reply has a chunk line longer than 1 KiB");
        return count;
    }
    if (feed == std::string_view::npos) return count;
    // This is a view into line_, so line_ may be cleared only after the switch.
    std::string_view line(line_);
    line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    switch (chunkPart_) {
        case ChunkPart::Size: {
            // Hex digits, then optional extensions after ';', which are not read.
            const std::string_view digits = TrimSpace(line.substr(0, line.find(';')));
            std::uint64_t size = 0;
            // Fourteen hex digits are 56 bits, so size cannot overflow before it is compared with
            // kLargestLength.
            bool ok = !digits.empty() && digits.size() <= 14;
            for (const char c : digits) {
                if (!ok) break;
                const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                                  : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                                  : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                                              : -1;
                ok = digit >= 0;
                size = size * 16 + static_cast<std::uint64_t>(std::max(digit, 0));
            }
            if (!ok || size > kLargestLength) {
                Fail("the reply has a chunk size that is not a number");
                return count;
            }
            // An oversized chunk is refused on its announced size, before its data is read.
            // TakeBody still checks, since the limit may change between Feed calls.
            if (maxBodyBytes > 0 && body_.size() + size > maxBodyBytes) {
                Fail("the reply's body is larger than " + std::to_string(maxBodyBytes) + " bytes");
                return count;
            }
            left_ = size;
            chunkPart_ = size == 0 ? ChunkPart::Trailer : ChunkPart::Data;
            break;
        }
        case ChunkPart::DataEnd:
            // The data step stops at the stated size, so a size of 3 followed by "abcd" leaves "d"
            // on this line and fails here.
            if (!line.empty()) {
                Fail("the reply has a chunk longer than its size");
                return count;
            }
            chunkPart_ = ChunkPart::Size;
            break;
        case ChunkPart::Trailer:
            // The check above limits a single trailer line; this sum, line ends included, also
            // stops an endless run of short ones. The first blank line ends the reply.
            trailerBytes_ += line_.size();
            if (trailerBytes_ > kMaxHeadBytes) {
                Fail("the reply's trailers are longer than 64 KiB");
                return count;
            }
            if (line.empty()) Finish();
            break;
        case ChunkPart::Data:
            break;
    }
    line_.clear();
    return count;
}

}  // namespace engine::net
