/*
 * Puts the content layer's code builders into the view and object registries under their template
 * names, with each entry written here behind a Has check, so a name already taken keeps its
 * builder and a repeated call changes none of them.
 */
#include "content/ContentTemplates.h"

#include "content/AssetBundleProcessPopup.h"
#include "content/BtnAssetBundleStage.h"
#include "content/ObjectTemplates.h"
#include "deco/DecorationIcon.h"
#include "ui/ViewTemplates.h"
#include "worldmap/ChapterClearPopup.h"
#include "worldmap/SelectMapPopup.h"

namespace ContentTemplates {

void Register() {
    if (!ViewTemplates::Has(AssetBundleProcessPopup::kTemplateName))
        ViewTemplates::Register(AssetBundleProcessPopup::kTemplateName, &AssetBundleProcessPopup::Build);
    // Register on this registry overwrites an existing entry, so without the check a second call
    // would replace a builder set earlier.
    if (!ObjectTemplates::Has(BtnAssetBundleStage::kTemplateName))
        ObjectTemplates::Register(BtnAssetBundleStage::kTemplateName, &BtnAssetBundleStage::Build);
    DecorationEntry::RegisterTemplates();
    // The world map's popups are built in code; the content lists them as packaged views.
    if (!ViewTemplates::Has(SelectMapPopup::kTemplateName))
        ViewTemplates::Register(SelectMapPopup::kTemplateName, &SelectMapPopup::Build);
    if (!ViewTemplates::Has(ChapterClearPopup::kTemplateName))
        ViewTemplates::Register(ChapterClearPopup::kTemplateName, &ChapterClearPopup::Build);
}

}  // namespace ContentTemplates
