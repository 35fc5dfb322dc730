#pragma once

// The `game --popup` preparers of the decoration popups, registered with
// PopupTool::RegisterPreparer: IngameDecoUnlockPopup {"decoIds": [id, ...]} (the decorations a
// clear unlocked, in that order), DecorationUpdatePopup {"size": bytes} (OK starts the decoration
// download, as the content check's offer does) and DecorationPurchasePopup {"decoId"} (OK sends the
// equip request that buys it; its answer is traced "deco.equip" {what "purchased", bought}).
// DecorationNoOrangePopup needs no data.
void RegisterDecorationPopupPreparers();
