#include "ui/ControlCaptions.h"

#include <algorithm>

#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "ui/LocalizedString.h"

namespace ControlCaptions {

namespace {

namespace eui = engine::ui;

struct Caption {
    std::string_view view;
    std::string_view button;  // the path under the view's root
    const char* textId;
    bool symbol;  // one large sign ("+", "?") rather than a word along the bottom
    // The button's own label that is left without a text; empty: a caption label is added.
    const char* label = "";
};

// The lobby's side and wallet buttons have themed twins ("_event") that show in their place.
constexpr Caption kCaptions[] = {
    {"LobbyScene", "sidePos/sideIcons/mail/btnMail", "7032", false},
    {"LobbyScene", "sidePos/sideIcons/mail/btnMail_event", "7032", false},
    {"LobbyScene", "sidePos/sideIcons/minimap/btnMinimap", "7022", false},
    {"LobbyScene", "sidePos/sideIcons/minimap/btnMinimap_event", "7022", false},
    {"LobbyScene", "sidePos/sideIcons/ranking/btnRank", "7023", false},
    {"LobbyScene", "sidePos/sideIcons/ranking/btnRank_event", "7023", false},
    {"LobbyScene", "sidePos/sideIcons/setting/btnSetting", "7024", false},
    {"LobbyScene", "sidePos/sideIcons/setting/btnSetting_event", "7024", false},
    {"LobbyScene", "sidePos/sideIcons/invite/btnInvite", "7025", false},
    {"LobbyScene", "sidePos/sideIcons/invite/btnInvite_event", "7025", false},
    {"LobbyScene", "sidePos/sideIcons/notice/btnNotice", "7026", false},
    {"LobbyScene", "menuIcons/heartAndRuby/heart/btnHeartPlus", "7020", true},
    {"LobbyScene", "menuIcons/heartAndRuby/heart/btnHeartPlus_event", "7020", true},
    {"LobbyScene", "menuIcons/heartAndRuby/ruby/btnRubyPlus", "7020", true},
    {"LobbyScene", "menuIcons/heartAndRuby/ruby/btnRubyPlus_event", "7020", true},
    {"LobbyScene", "menuIcons/heartAndRuby/orange/btnOrangeQuestion", "7021", true},
    {"LobbyScene", "eventPos/eventIcons/btnDecoration", "7027", false},
    {"LobbyScene", "eventPos/eventIcons/btnSpecialShopIcon", "7028", false},
    {"LobbyScene", "eventPos/eventIcons/btnAD", "7029", false},
    {"EventLobbyScene", "heartAndRuby/heart/btnHeartPlus", "7020", true},
    {"EventLobbyScene", "heartAndRuby/ruby/btnRubyPlus", "7020", true},
    {"EventLobbyScene", "howtoPlay/btnHowtoPlay", "7030", false},
    {"EventLobbyScene", "setting/btnSetting", "7024", false},
    {"DecorationMapScene", "btnGoToLobby", "7031", false},
    {"DecorationMapScene", "Shop/btnEquip", "7033", false, "lblEquip"},
    {"DecorationMapScene", "TopInfo/coin/btnPlus", "7020", true},
    {"DecorationMapScene", "TopInfo/orange/btnQuestion", "7021", true},
    {"PiggyBankPopup", "main/coinInfo/help", "7021", true},
    // The refill's price in rubies says what it buys.
    {"HeartPopup", "content/btnFullLives", "7045", false},
    {"PopupIngameMissionItem", "ItemBuyPopup/ObjRuby/btnRubyPlus", "7020", true},
};

// The widget a caption goes on: the button's own, else (a button that is only a touch area)
// the first picture under it.
engine::GameObject* FaceOf(engine::GameObject* button) {
    if (button->GetComponent<eui::Widget>()) return button;
    for (size_t i = 0; i < button->childCount(); ++i) {
        engine::GameObject* child = button->GetChild(i);
        if (child->GetComponent<eui::Sprite>()) return child;
        if (engine::GameObject* inner = FaceOf(child); inner != child && inner->GetComponent<eui::Sprite>())
            return inner;
    }
    return button;
}

void AddCaption(engine::GameObject* control, const Caption& caption) {
    if (*caption.label) {
        if (engine::GameObject* own = control->Find(caption.label))
            if (auto* label = own->GetComponent<eui::Label>())
                label->SetText(LocalizedString::GetString(caption.textId));
        return;
    }
    engine::GameObject* button = FaceOf(control);
    const auto* face = button->GetComponent<eui::Widget>();
    const int width = face ? face->width() : 96;
    const int height = face ? face->height() : 96;
    engine::GameObject* object = engine::GameObject::Create("Caption", button);
    auto* label = object->AddComponent<eui::Label>();
    label->alignment = eui::Label::Alignment::Center;
    label->depth = (face ? face->depth : 0) + 10;
    // Outlined, so that the word reads where it runs past the button onto a light sky.
    label->outline = true;
    label->outlineColor = engine::Color{0.1f, 0.1f, 0.16f, 1.0f};
    if (caption.symbol) {
        label->SetDimensions(width, height);
        label->SetFontSize(std::max(24, height / 2));
    } else {
        // A word along the button's lower edge, inside it.
        const int lineHeight = std::max(20, height / 4);
        label->SetDimensions(width, lineHeight);
        label->SetFontSize(lineHeight - 4);
        label->SetOverflow(eui::Label::Overflow::ShrinkContent);
        object->SetLocalPosition(
            engine::Vector3(0.0f, -0.5f * static_cast<float>(height - lineHeight), 0.0f));
    }
    label->SetText(LocalizedString::GetString(caption.textId));
}

}  // namespace

void Apply(std::string_view assetName, engine::GameObject* root) {
    if (!root) return;
    for (const Caption& caption : kCaptions) {
        if (caption.view != assetName) continue;
        engine::GameObject* button = root->Find(caption.button);
        if (button && !button->Find("Caption")) AddCaption(button, caption);
    }
}

}  // namespace ControlCaptions
