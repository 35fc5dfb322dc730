/*
 * Lets the player pick the brush's colour from the colours the current phase can generate. Open
 * binds the tree if needed, shows the matching buttons and takes the stage item under this panel;
 * a pick or a skip gives the item back and hides the panel. A pick then leads on to the tutorial,
 * if one is showing, or to the booster use panel. OpenTutorial takes the same path but accepts a
 * single colour.
 */
#include "missions/IngamePaintPopup.h"

#include <algorithm>
#include <vector>

#include "board/PhaseInfo.h"
#include "board/StageManager.h"
#include "engine/scene/Trace.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Tile.h"
#include "ingame_ui/IngameTutorialPopup.h"
#include "missions/UseStageItem.h"
#include "pieces/CandyTileLook.h"
#include "ui/UIManager.h"

namespace {

// Has to stay equal to the size of _lstPrint, which is indexed up to this count.
constexpr int kColorCount = 6;
constexpr int kButtonSize = 70;

engine::ui::Button* MakeButton(engine::GameObject* parent, const std::string& name, int size) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    auto* collider = object->AddComponent<engine::ui::BoxCollider>();
    // Switched off so that the size set on the next line is the one that counts.
    collider->autoFromWidget = false;
    collider->size = {static_cast<float>(size), static_cast<float>(size)};
    return object->AddComponent<engine::ui::Button>();
}

}  // namespace

void IngamePaintPopup::AutoSetting() {
    engine::GameObject* root = gameObject();
    // Pos stands for the whole tree: when it exists nothing is created, so calling this again adds
    // no second set of children.
    if (!root->Find("Pos")) {
        engine::GameObject* pos = engine::GameObject::Create("Pos", root);
        pos->SetLocalPosition({0.0f, -380.0f, 0.0f});
        engine::GameObject::Create("BG", pos)->AddComponent<engine::ui::Sprite>()->SetSpriteName("paint_bg");
        engine::GameObject* table = engine::GameObject::Create("Table", root);
        table->SetLocalPosition({0.0f, -380.0f, 0.0f});
        auto* grid = table->AddComponent<engine::ui::Grid>();
        // A cell of 80 leaves 10 between the 70 wide buttons. The same constant widens the
        // background per colour, so the row and its background grow together.
        grid->cellWidth = static_cast<float>(kPrintOnSize);
        for (int color = 1; color <= kColorCount; ++color) {
            engine::ui::Button* button = MakeButton(table, "Item" + std::to_string(color), kButtonSize);
            auto* tile = button->gameObject()->AddComponent<engine::ui::Tile>();
            tile->SetDimensions(kButtonSize, kButtonSize);
            tile->SetColor(CandyTileLook::ColorOf(static_cast<ColorType>(color)));
        }
        MakeButton(root, "btnSkip", 80)->gameObject()->SetLocalPosition({0.0f, -300.0f, 0.0f});
    }
    UIPnlView::AutoSetting();
    _trmPrint = root->Find("Pos");
    if (engine::GameObject* table = root->Find("Table")) _table = table->GetComponent<engine::ui::Grid>();
    // The click handlers hold this reference instead of a bare pointer, and do nothing once it
    // yields null.
    const engine::Ref<IngamePaintPopup> self(this);
    // The skip handler is added only on the first binding; without the _btnSkip test each further
    // call would add another one.
    if (engine::GameObject* skip = root->Find("btnSkip"); skip && !_btnSkip) {
        _btnSkip = skip->GetComponent<engine::ui::Button>();
        if (engine::ui::Button* button = _btnSkip.get())
            button->AddOnClick([self] {
                if (IngamePaintPopup* picker = self.get()) picker->OnClickSkip();
            });
    }
    for (int i = 0; i < kColorCount; ++i)
        if (engine::GameObject* item = root->Find("Table/Item" + std::to_string(i + 1)))
            _lstPrint[static_cast<size_t>(i)] = item->GetComponent<engine::ui::Button>();
}

void IngamePaintPopup::ShowPrintItem() {
    std::vector<int> colors;
    StageManager* manager = StageManager::PeekInstance();
    if (const PhaseInfo* phase = manager ? manager->GetCurPhaseInfo() : nullptr) {
        for (int kind : phase->GetPossibleGenerateCandyTypeVec()) {
            // Splits a kind into its group and its colour digit: 113 gives 110 and 3, 164 gives
            // 160 and 4. Other groups are skipped, and so are digits outside 1 to 6, such as the 0
            // of 110 or the 7 of 117.
            const int tens = kind / 10 * 10;
            if (tens != 110 && tens != 160) continue;
            const int color = kind % 10;
            if (color < 1 || color > kColorCount) continue;
            // Kinds 113 and 163 share colour 3, which must count once because the number of
            // colours sets the width.
            if (std::find(colors.begin(), colors.end(), color) == colors.end()) colors.push_back(color);
        }
    }
    // The first colour is covered by the default size, so four colours give 100 + 80 * 3 = 340.
    _backgroundWidth = kDefaultSize + kPrintOnSize * (static_cast<int>(colors.size()) - 1);
    if (engine::GameObject* pos = _trmPrint.get())
        if (engine::GameObject* bg = pos->Find("BG"))
            if (auto* sprite = bg->GetComponent<engine::ui::Sprite>())
                sprite->SetDimensions(_backgroundWidth, 100);
    for (int i = 0; i < kColorCount; ++i)
        if (engine::ui::Button* button = _lstPrint[static_cast<size_t>(i)].get())
            button->gameObject()->SetActive(std::find(colors.begin(), colors.end(), i + 1) != colors.end());
    // Comes after the buttons are switched on and off, so that the layout is made for the new set.
    if (engine::ui::Grid* grid = _table.get()) grid->Reposition();
}

bool IngamePaintPopup::IsColorShown(int color) const {
    if (color < 1 || color > kColorCount) return false;
    const engine::ui::Button* button = _lstPrint[static_cast<size_t>(color - 1)].get();
    return button && button->gameObject()->activeSelf();
}

void IngamePaintPopup::Open(engine::GameObject* stageItem, engine::GameObject* parent, Callback callback) {
    // An unset _btnSkip means the tree has not been bound yet. This has to come first, as
    // ShowPrintItem and the loop below use the bound buttons.
    if (!_btnSkip) AutoSetting();
    ShowPrintItem();
    _stageItem = stageItem;
    // The item's former parent is kept so that GiveBackStageItem can put it back.
    _parentStageItem = parent;
    if (stageItem) stageItem->SetParent(gameObject(), true);
    _callBack = std::move(callback);
    _tutorialColorType = ColorType::ColorType_None;
    const engine::Ref<IngamePaintPopup> self(this);
    for (int i = 0; i < kColorCount; ++i)
        if (engine::ui::Button* button = _lstPrint[static_cast<size_t>(i)].get()) {
            // The buttons outlive one opening, so old handlers are removed first; otherwise a
            // click after the third opening would run the pick three times.
            button->onClick.clear();
            button->AddOnClick([self, color = i + 1] {
                if (IngamePaintPopup* picker = self.get()) picker->OnClickButtonItem(color);
            });
        }
    engine::Trace::Event("booster.picker", {{"width", _backgroundWidth}});
}

void IngamePaintPopup::OpenTutorial(engine::GameObject* stageItem, engine::GameObject* parent,
                                    ColorType color) {
    Open(stageItem, parent, nullptr);
    // Set after Open, which resets the tutorial colour to none.
    _tutorialColorType = color;
}

// Clearing _stageItem makes a second call harmless, so every way out can call this. When the item
// or its parent is gone, nothing is moved.
void IngamePaintPopup::GiveBackStageItem() {
    engine::GameObject* item = _stageItem.get();
    engine::GameObject* parent = _parentStageItem.get();
    if (item && parent) item->SetParent(parent, true);
    _stageItem = {};
}

void IngamePaintPopup::OnClickSkip() {
    StageManager* manager = StageManager::PeekInstance();
    // While the game is in the tutorial state the skip does nothing, and the picker stays open
    // with the item still borrowed.
    if (manager && manager->GetGameState() == StageManager::GameState::TutorialStarted) return;
    GiveBackStageItem();
    if (UIManager* views = UIManager::PeekInstance()) views->HidePanel(UI_VIEW::IngamePaintPopup);
}

void IngamePaintPopup::OnClickButtonItem(int color) {
    // In a tutorial only the asked colour is accepted; any other click leaves everything as it is.
    if (_tutorialColorType != ColorType::ColorType_None && static_cast<int>(_tutorialColorType) != color)
        return;
    // The item goes back before the panel is hidden, so that it no longer hangs under it.
    GiveBackStageItem();
    UIManager* views = UIManager::PeekInstance();
    if (!views) return;
    views->HidePanel(UI_VIEW::IngamePaintPopup);
    // In a tutorial's paint step the tutorial opens the panel itself.
    if (IngameTutorialPopup* tutorial = IngameTutorialPopup::GetShowing()) {
        tutorial->StartDisplay(true);
        return;
    }
    auto* panel = dynamic_cast<UseStageItem*>(views->ShowPanel(UI_VIEW::PopupUseStageItem));
    if (panel)
        panel->ShowBoosterUI(StageItemType::StageItemType_Brush, -1, -1, _callBack,
                             static_cast<ColorType>(color));
}

engine::Vector3 IngamePaintPopup::GetPaintPos(StageItemType type) const {
    // Item types 7 to 12 stand for colours 1 to 6: type 9 gives index 2, the button of colour 3.
    // Any other type gives the zero vector, as does a button that is not bound.
    const int index = static_cast<int>(type) - 7;
    if (index < 0 || index >= kColorCount) return engine::Vector3::Zero();
    const engine::ui::Button* button = _lstPrint[static_cast<size_t>(index)].get();
    return button ? button->gameObject()->position() : engine::Vector3::Zero();
}

bool IngamePaintPopup::CallAndoirdBackKey() {
    // Returns the borrowed item only; the panel is not hidden here.
    GiveBackStageItem();
    return true;
}
