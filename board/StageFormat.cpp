#include "board/StageFormat.h"

#include "board/RecordJson.h"
#include "engine/scene/World.h"

StageFormat StageFormat::Current() {
    StageFormat format;
    if (!engine::World::CurrentOrNull()) return format;
    const StageDataManager* manager = StageDataManager::GetInstance();
    if (!manager) return format;
    format.fileVersion = manager->GetVersion();
    // Only the thresholds matter: the highest one the record version reaches stands for it.
    for (int v = static_cast<int>(VersionList::cVersion0006);
         v >= static_cast<int>(VersionList::cVersion0002); --v) {
        if (manager->IsSubVersion(static_cast<VersionList>(v))) {
            format.recordVersion = v;
            break;
        }
    }
    return format;
}

void WriteRecordText(DataReader& writer, std::string_view text) {
    if (text.size() > RecordJson::kMaxTextBytes) {
        size_t cut = RecordJson::kMaxTextBytes;
        // Step back over continuation bytes so the cut falls between characters.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        engine::Log::Warning("stage record: a text of ", text.size(), " bytes was cut to ", cut);
        text = text.substr(0, cut);
    }
    writer.WriteString(text);
}
