#pragma once

#include <string>
#include <vector>

#include "engine/ui/Gui.h"

// The store-helper sample screen (scene "Demo"), drawn with the immediate-mode GUI unless
// viewIsShowing, laid out as the device-helper sample: a title line and rows of three buttons
// calling the store helper bridge with the sample product ids (the setting
// "devtools.sampleSkuList", seven ids). Its own result receiver does nothing.
class Demo : public engine::ui::GuiBehaviour {
public:
    bool viewIsShowing = false;
    engine::ui::GuiStyle labelStyle;
    int fontSize = 24;
    float centerX = 0.0f;
    float tabWidth = 0.0f;
    float tabHeight = 0.0f;
    float yPadding = 50.0f;

    static constexpr const char* kTitle = "Store helper sample";
    static constexpr const char* kSkuListSetting = "devtools.sampleSkuList";

    // The sample product ids.
    static std::vector<std::string> SampleSkus();
    // The buttons' texts, in their order on screen.
    static std::vector<std::string> Buttons();

    void Awake() override;
    void OnGUI() override;
    // What a button does, by its text; false for a text that is no button.
    bool Press(const std::string& button);
    void GooglePaymentResultCallBack(const std::string&) {}
};
