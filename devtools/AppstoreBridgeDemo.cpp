/*
 * Draws a manual test screen for the device helper bridge. On every GUI pass OnGUI lays out the
 * buttons and hands the label of a pressed one to Press, which calls the bridge and appends a line
 * to the log drawn underneath. The alarm id is kept between presses, so an alarm set by one button
 * can be cancelled by another.
 */
#include "devtools/AppstoreBridgeDemo.h"

#include <array>

#include "app/DeviceHelperBridge.h"
#include "engine/scene/World.h"
#include "engine/services/DeviceInfo.h"

namespace {

// The labels are also the keys that Press compares, so a label changed here must be changed there
// too; otherwise its button does nothing. Eleven labels fill three rows and two places of a
// fourth.
constexpr std::array<const char*, 11> kButtons = {
    "INIT",           "GET DEVICE INFO",   "GET EXECPARAM",    "SET ALARM",          "CANCEL ALARM",
    "CLEAR ALARM",    "INIT NOTIFICATION", "GET DEVICE TOKEN", "SET CLIPBOARD DATA", "ClearLog",
    "operatingSystem"};

// A token on screen shows only its length.
std::string Masked(const std::string& secret) {
    // An empty token stays empty, so the log still shows that there was none. A token of 12
    // characters reads "*** (12 characters)".
    return secret.empty() ? std::string() : "*** (" + std::to_string(secret.size()) + " characters)";
}

}  // namespace

// The styles copy `fontSize` once, so changing it later has no effect on them.
void AppstoreBridgeDemo::Awake() {
    labelStyle.fontSize = fontSize;
    buttonStyle.fontSize = fontSize;
    logStyle.fontSize = fontSize;
    logStyle.wordWrap = true;
    logStyle.alignment = engine::ui::GuiTextAnchor::UpperLeft;
}

bool AppstoreBridgeDemo::Press(const std::string& button) {
    DeviceHelperBridge& bridge = DeviceHelperBridge::instance();
    if (button == "INIT") {
        bridge.Init();
        writeDebugLog("InitComplete");
    } else if (button == "GET DEVICE INFO") {
        writeDebugLog("GetDeviceInfo : " + bridge.GetDeviceInfo());
    } else if (button == "GET EXECPARAM") {
        writeDebugLog("GetExecParam : " + bridge.GetExecParam());
    } else if (button == "SET ALARM") {
        const int drawn = engine::World::Current().random().Range(100, 10000);
        const std::string n = std::to_string(drawn);
        // The drawn number goes into the title, the message and the parameter, so a shown alarm
        // can be matched to its log line. Without an id from the bridge, 0 is kept.
        alarmId = bridge.SetAlarm(5000, "테스트 : " + n, "메시지 : " + n, "", drawn, "param" + n).value_or(0);
        writeDebugLog("SetAlarm, alarmId : " + std::to_string(alarmId) + ", rNum : " + n);
    } else if (button == "CANCEL ALARM") {
        // Reaches only the alarm set last, since each new one overwrites the id. Before the first
        // it passes 0.
        bridge.CancelAlarm(alarmId);
        writeDebugLog("CancelAlarm, alarmId : " + std::to_string(alarmId));
    } else if (button == "CLEAR ALARM") {
        bridge.ClearAlarm();
        writeDebugLog("ClearAlarm");
    } else if (button == "INIT NOTIFICATION") {
        bridge.InitNotificationService();
        writeDebugLog("InitNotificationService Complete");
    } else if (button == "GET DEVICE TOKEN") {
        writeDebugLog("GetDeviceToken : " + Masked(bridge.GetDeviceToken()));
    } else if (button == "SET CLIPBOARD DATA") {
        bridge.SetClipboardData("test clipboard data", "클립보드에 복사하였습니다.");
        writeDebugLog("SetClipboardData");
    } else if (button == "ClearLog") {
        clearDebugLog();
    } else if (button == "operatingSystem") {
        writeDebugLog("operatingSystem : " + engine::services::DeviceInfo::Current().OperatingSystemText());
    } else {
        return false;
    }
    return true;
}

void AppstoreBridgeDemo::OnGUI() {
    if (viewIsShowing) return;
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    // Worked out on each pass, so the layout follows a change of screen size.
    centerX = width / 2.0f;
    tabWidth = width / 3.0f;
    tabHeight = height / 20.0f;
    yPadding = tabHeight + 10.0f;
    engine::ui::Gui::Label({centerX - 200.0f, 0.0f, 400.0f, 25.0f}, kTitle, labelStyle);
    float y = 25.0f;
    for (size_t i = 0; i < kButtons.size(); ++i) {
        const size_t column = i % 3;
        // A new row starts at every third button except the first. On a 1080 by 1920 screen the
        // buttons are 96 high, the rows start at 25, 131, 237 and 343, and the log at 449.
        if (i > 0 && column == 0) y += yPadding;
        if (engine::ui::Gui::Button({tabWidth * static_cast<float>(column), y, tabWidth, tabHeight},
                                    kButtons[i], buttonStyle))
            Press(kButtons[i]);
    }
    const float logTop = y + yPadding;
    engine::ui::Gui::Label({0.0f, logTop, width, height - logTop}, _debugLog, logStyle);
}
