/*
 * Keeps lobby views openable while they have no template of their own, by giving each listed view
 * a plain titled frame with a close button. The registration step adds missing asset rows and
 * builders; a registered builder later makes the object tree, and the component finds its title
 * and button in that tree by name. Closing hides the view, and for the start popup also returns to
 * the world map.
 */
#include "worldmap/LobbyStandInPopup.h"

#include "engine/scene/Trace.h"
#include "ui/PopupViewTemplates.h"
#include "ui/UIManager.h"
#include "ui/UISetting.h"
#include "ui/UI_VIEW.h"
#include "ui/ViewTemplates.h"
#include "worldmap/ChapterClearPopup.h"
#include "worldmap/LobbyScene.h"
#include "worldmap/SelectMapPopup.h"

using engine::GameObject;

namespace {

constexpr UI_VIEW kStandIns[] = {
    UI_VIEW::RubyShopPopup,
    UI_VIEW::SelectMapPopup,
    UI_VIEW::FriendContentsPopup,
    UI_VIEW::ChapterClearPopup,
    UI_VIEW::ProfilePopup,
    UI_VIEW::StarLeagueRankPopup,
    UI_VIEW::FriendAndGlobalRankPopup,
};

GameObject* Build(std::string_view name, GameObject* parent) {
    GameObject* root = popup_template::MakeRoot(std::string(name).c_str(), parent);
    root->AddComponent<LobbyStandInPopup>();
    popup_template::AddFrame(root, 560, 420);
    popup_template::AddLabel(root, "lblTitle", {0.0f, 150.0f, 0.0f}, 480, 60, 34);
    popup_template::AddButton(root, "btnClose", {0.0f, -140.0f, 0.0f}, 200, 80, "lblClose");
    return root;
}

}  // namespace

void LobbyStandInPopup::EnsureTemplates() {
    // The popup layer's own views come first, so that no stand-in takes a built view's place.
    EnsurePopupViewTemplates();
    // The world map's own popups.
    if (!ViewTemplates::Has(SelectMapPopup::kTemplateName))
        ViewTemplates::Register(SelectMapPopup::kTemplateName, &SelectMapPopup::Build);
    if (!ViewTemplates::Has(ChapterClearPopup::kTemplateName))
        ViewTemplates::Register(ChapterClearPopup::kTemplateName, &ChapterClearPopup::Build);
    // The existing rows are copied first, so the list handed back at the end holds old and new
    // together.
    std::vector<UISetting::Item> rows;
    for (const auto& [view, asset] : UISetting::items())
        rows.push_back({asset, view});
    bool added = false;
    for (UI_VIEW view : kStandIns) {
        const std::string name(UiViewName(view));
        // An empty asset name counts as a missing row. The view's own name then serves as asset
        // name and matches the template name used below.
        if (UISetting::GetAssetName(view).empty()) {
            rows.push_back({name, view});
            added = true;
        }
        if (ViewTemplates::Has(name)) continue;
        // The name is captured by value because the local string ends with this iteration, while
        // the builder runs later.
        ViewTemplates::Register(name, [name](GameObject* parent) { return Build(name, parent); });
    }
    if (added) UISetting::SetUISettingData(rows);
}

void LobbyStandInPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    if (GameObject* title = gameObject()->Find("lblTitle"))
        if (auto* label = title->GetComponent<engine::ui::Label>()) label->SetText(gameObject()->name());
    if (GameObject* close = gameObject()->Find("btnClose"))
        if (auto* button = close->GetComponent<engine::ui::Button>()) {
            // Clearing first keeps one handler on the button if the setup runs again.
            button->onClick.clear();
            button->AddOnClick([this] { OnClickClose(); });
        }
}

void LobbyStandInPopup::Show(const VIEW_OPTIONS& showOptions) {
    UIPnlView::Show(showOptions);
    engine::Trace::Event("view.open", {{"view", static_cast<int>(viewType)}, {"name", UiViewName(viewType)}});
}

void LobbyStandInPopup::OnClickClose() {
    UIManager* views = UIManager::GetInstance();
    // Copied before hiding, so the steps after it do not read the member.
    const UI_VIEW view = viewType;
    views->HidePanel(view);
    engine::Trace::Event("view.close", {{"view", static_cast<int>(view)}});
    if (view == UI_VIEW::StartPopup) LobbyScene::OnReturnWorldMap();
}
