#pragma once

// The templates of the content layer: the bundle download popup (view 68,
// "AssetBundleProcessPopup") and the world map's download button ("BtnAssetBundleStage").
// Registering twice changes nothing.
namespace ContentTemplates {
void Register();
}
