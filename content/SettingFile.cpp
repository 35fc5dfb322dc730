/*
 * Packs the setting text as a length-prefixed string and compresses it, and undoes both steps in
 * Decode.
 */
#include "content/SettingFile.h"

#include "core/DataReader.h"
#include "core/ZipManager.h"

std::string SettingFile::Encode(std::string_view settingText) {
    DataReader plain;
    plain.WriteLongString(settingText);
    return ZipManager::GetInstance()->ZipCompressByte(plain);
}

std::string SettingFile::Decode(std::string_view bytes) {
    if (bytes.empty()) return {};
    DataReader inflated;
    if (!ZipManager::GetInstance()->UnZip(bytes, inflated)) return {};
    std::string text = inflated.ReadLongUTF8();
    // A byte count larger than the inflated data ends here, so partial text is dropped.
    if (inflated.overran()) return {};
    return text;
}
