#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/LocalData.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/services/FakeWebView.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "net/NetworkConnector.h"
#include "tests/support/TraceRecord.h"
#include "ui/LocalizedString.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"

// A headless UI world with the view manager and the popup queue, a recording web view and the
// trace captured.
class PopupWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Trace::CaptureForTests(true);
        auto web = std::make_unique<engine::services::FakeWebView>();
        webView = web.get();
        engine::services::WebView::SetCurrent(std::move(web));
        engine::ui::Input::Reset();
        LocalData::Init();
        // Requests go to an https address no one answers (the views' tests look at what is sent,
        // never at a reply); an address of another kind would be refused behind the network popup.
        NetworkConnector::SetGameServerUrl("https://game.invalid");
        ui = UIManager::GetInstance();
        popups = PopupManager::GetInstance();
        world.RunFrames(1);
    }

    void TearDown() override {
        PopupManager::restartHooks() = {};
        NetworkConnector::SetGameServerUrl("");
        LocalData::Reset();
        engine::services::WebView::SetCurrent(nullptr);
        engine::ui::Input::Reset();
        LocalizedString::ResetForTests();
        engine::Trace::CaptureForTests(false);
    }

    // Lets show and hide animations finish.
    void Settle() { world.RunFrames(30); }

    engine::GameObject* Find(const std::string& path) const { return ui->cameraObject()->Find(path); }
    bool Shown(const std::string& view) const {
        const engine::GameObject* object = Find(view);
        return object && object->activeInHierarchy();
    }
    std::string LabelText(const std::string& path) const {
        const engine::GameObject* object = Find(path);
        const auto* label = object ? object->GetComponent<engine::ui::Label>() : nullptr;
        return label ? label->text() : std::string("<no label>");
    }
    // Taps the object at its screen position and lets the popup close.
    void Tap(const std::string& path) {
        engine::GameObject* object = Find(path);
        ASSERT_NE(object, nullptr) << path;
        ASSERT_TRUE(object->activeInHierarchy()) << path;
        engine::ui::Input::Tap(engine::ui::Input::ScreenPositionOf(object));
        Settle();
    }
    void BackKey() {
        engine::ui::Input::PressBackKey();
        Settle();
    }
    // The trace events of one name, in order.
    std::vector<nlohmann::json> Events(const std::string& name) { return trace.Events(name); }

    engine::World world;
    engine::services::FakeWebView* webView = nullptr;
    UIManager* ui = nullptr;
    PopupManager* popups = nullptr;
    testsupport::TraceRecord trace;
};
