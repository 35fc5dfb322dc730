#pragma once

#include <string>
#include <string_view>

#include "core/DataReader.h"
#include "core/cSingletonNative.h"

// zlib (RFC 1950) inflate into a DataReader, and deflate, for the stage data file and the
// downloaded setting data.
class ZipManager : public cSingletonNative<ZipManager> {
public:
    // Inflates the whole stream into the target at its position and rewinds the target to 0.
    // Nothing happens for empty input (false). A damaged or cut stream, or bytes after its end,
    // writes what inflated before the fault, leaves the target's position where writing stopped
    // and gives false; callers that must not go on with a prefix check the result.
    bool UnZip(std::string_view bytes, DataReader& target);

    // The zlib stream of the bytes, at the default level.
    std::string ZipCompress(std::string_view bytes);
    // Base64 text of the zlib stream of the reader's whole content (whatever its position).
    std::string ZipCompress(const DataReader& reader);
    // The zlib stream of the reader's whole content.
    std::string ZipCompressByte(const DataReader& reader);
    // The zlib stream of the stream's whole content; the entry name is not used.
    std::string CreateToMemoryStream(const DataReader& stream, std::string_view entryName);
};
