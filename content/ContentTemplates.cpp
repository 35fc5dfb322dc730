#include "content/ContentTemplates.h"

#include "content/AssetBundleProcessPopup.h"
#include "content/BtnAssetBundleStage.h"
#include "content/ObjectTemplates.h"
#include "deco/DecorationIcon.h"
#include "ui/ViewTemplates.h"

namespace ContentTemplates {

void Register() {
    if (!ViewTemplates::Has(AssetBundleProcessPopup::kTemplateName))
        ViewTemplates::Register(AssetBundleProcessPopup::kTemplateName, &AssetBundleProcessPopup::Build);
    if (!ObjectTemplates::Has(BtnAssetBundleStage::kTemplateName))
        ObjectTemplates::Register(BtnAssetBundleStage::kTemplateName, &BtnAssetBundleStage::Build);
    DecorationEntry::RegisterTemplates();
}

}  // namespace ContentTemplates
