#pragma once

#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "shop/RubyPrice.h"

// One ruby-pack row of the ruby shop and the package shop: the ruby amount, a badge, a ribbon, a
// bonus text and the store price; its buy button starts a store purchase of the pack.
class UIRubyItem : public engine::CloneableComponent<UIRubyItem> {
public:
    engine::Ref<engine::GameObject> transContents;
    engine::Ref<engine::GameObject> bonus;
    engine::Ref<engine::ui::Sprite> imgBounsFrame;
    engine::Ref<engine::ui::Label> lblBounsText;
    engine::Ref<engine::ui::Label> lblBounsText_shadow;
    engine::Ref<engine::ui::Sprite> imgIcon;
    engine::Ref<engine::ui::Label> lblAmount;
    engine::Ref<engine::ui::Button> btnBuy;
    engine::Ref<engine::ui::Label> lblPrice;
    engine::Ref<engine::ui::Label> lblPrice_Shadow;
    engine::Ref<engine::GameObject> events;
    engine::Ref<engine::ui::Sprite> imgEventBadge;
    engine::Ref<engine::ui::Sprite> imgEventRibon;
    engine::Ref<engine::ui::Sprite> imgBg;
    engine::Ref<engine::ui::Label> lblEvent;

    // The shown pack (none for a gap in the server's numbering) and its code "RUBY" + two digits.
    std::optional<RubyPrice> _rubyPriceData;
    std::string _productCode;

    // Binds the children and the buy button.
    void AutoSetting();
    // Fills the row from a pack (or none) at list index `index`.
    void SetData(const RubyPrice* pack, int index);
    void SetPrice();
    void ShowContents();
    void OnClickBuy();
    // The effect of a row position: 0 "gold_shop_01", 1 "gold_shop_02", 2 and 3 "gold_shop_03",
    // else "gold_shop_05".
    static std::string GetRubyEffect(int index);
    // "RUBY" + index + 1 in two digits.
    static std::string ProductCode(int index);

    // A bound row named `name` under `parent`.
    static UIRubyItem* BuildRow(engine::GameObject* parent, const std::string& name);
};
