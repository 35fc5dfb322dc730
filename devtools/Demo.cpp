/*
 * Draws a grid of buttons for trying out the payment bridge and runs the one that is clicked. The
 * button's text is the whole link between the two halves: Buttons builds the labels from the
 * sample ids, and Press reads the action and the id back out of the label.
 */
#include "devtools/Demo.h"

#include "engine/io/Settings.h"
#include "engine/scene/World.h"
#include "shop/GooglePaymentHelperBridge.h"

// Takes the string entries of devtools.sampleSkuList from the settings and skips entries of other
// types. If that leaves nothing, it makes up sample_sku_01 to sample_sku_07.
std::vector<std::string> Demo::SampleSkus() {
    std::vector<std::string> skus;
    const nlohmann::json* list = nullptr;
    const nlohmann::json& all = engine::io::Settings::Global().Json();
    if (const auto devtools = all.find("devtools"); devtools != all.end() && devtools->is_object())
        if (const auto it = devtools->find("sampleSkuList"); it != devtools->end() && it->is_array())
            list = &*it;
    if (list)
        for (const nlohmann::json& id : *list)
            if (id.is_string()) skus.push_back(id.get<std::string>());
    if (skus.empty())
        for (int i = 1; i <= 7; ++i)
            skus.push_back("sample_sku_0" + std::to_string(i));
    return skus;
}

// Five fixed actions, then a purchase and a consume button for up to the first three ids: 11
// labels with three ids or more, 7 with one.
std::vector<std::string> Demo::Buttons() {
    std::vector<std::string> buttons{"Init", "SetSkuList", "UpdateInventory", "GetAllSkuDetails",
                                     "GetAllPurchases"};
    const std::vector<std::string> skus = SampleSkus();
    for (size_t i = 0; i < 3 && i < skus.size(); ++i)
        buttons.push_back("Purchase " + skus[i]);
    for (size_t i = 0; i < 3 && i < skus.size(); ++i)
        buttons.push_back("Consume " + skus[i]);
    return buttons;
}

void Demo::Awake() {
    labelStyle.fontSize = fontSize;
}

// Returns false only for a label it does not know. The offsets 9 and 8 are the lengths of
// "Purchase " and "Consume " with their space, so a changed prefix needs a changed offset.
bool Demo::Press(const std::string& button) {
    GooglePaymentHelperBridge& bridge = GooglePaymentHelperBridge::instance();
    if (button == "Init") {
        bridge.Init("Demo", "GooglePaymentResultCallBack", [](const std::string&) {});
    } else if (button == "SetSkuList") {
        bridge.SetSkuList(SampleSkus());
    } else if (button == "UpdateInventory") {
        bridge.UpdateInventory();
    } else if (button == "GetAllSkuDetails" || button == "GetAllPurchases") {
        // Drawn, no action.
    } else if (button.rfind("Purchase ", 0) == 0) {
        bridge.Purchase(button.substr(9), "");
    } else if (button.rfind("Consume ", 0) == 0) {
        bridge.Consume(button.substr(8));
    } else {
        return false;
    }
    return true;
}

void Demo::OnGUI() {
    if (viewIsShowing) return;
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    centerX = width / 2.0f;
    tabWidth = width / 3.0f;
    tabHeight = height / 20.0f;
    yPadding = tabHeight + 10.0f;
    engine::ui::Gui::Label({centerX - 300.0f, 0.0f, 600.0f, 25.0f}, kTitle, labelStyle);
    const std::vector<std::string> buttons = Buttons();
    float y = 25.0f;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const size_t column = i % 3;
        // A new row starts at every third button except the first. On a screen 1000 high a button
        // is 50 high and the step 60, so the rows start at 25, 85 and 145.
        if (i > 0 && column == 0) y += yPadding;
        if (engine::ui::Gui::Button({tabWidth * static_cast<float>(column), y, tabWidth, tabHeight},
                                    buttons[i], labelStyle))
            Press(buttons[i]);
    }
}
