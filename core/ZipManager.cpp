/*
 * Every compressing call ends in the string_view overload, the reader ones passing their whole
 * buffer; Base64 is added only on top.
 */
#include "core/ZipManager.h"

#include "engine/codec/Base64.h"
#include "engine/codec/Zlib.h"

bool ZipManager::UnZip(std::string_view bytes, DataReader& target) {
    if (bytes.empty()) return false;
    const engine::codec::DecodeResult inflated =
        engine::codec::Inflate(bytes, engine::codec::ZlibFormat::Zlib);
    target.WriteBytes(inflated.data);
    if (!inflated.ok) return false;
    target.SetPosition(0);
    return true;
}

std::string ZipManager::ZipCompress(std::string_view bytes) {
    return engine::codec::Deflate(bytes, engine::codec::ZlibFormat::Zlib);
}

std::string ZipManager::ZipCompress(const DataReader& reader) {
    return engine::codec::Base64Encode(ZipCompressByte(reader));
}

std::string ZipManager::ZipCompressByte(const DataReader& reader) {
    // The explicit string_view selects the raw overload; passing the reader itself would pick the
    // Base64 one, which calls back here without end.
    return ZipCompress(std::string_view(reader.GetBuffer()));
}

std::string ZipManager::CreateToMemoryStream(const DataReader& stream, std::string_view) {
    return ZipCompressByte(stream);
}
