/*
 * Gives view tests a headless scene in which popups are built on demand from registered templates.
 * A test class derives from the fixture, shows views through the manager, steps the world by
 * frames, and then reads panel depths or captured trace lines. Templates and view records are
 * registered before the manager is fetched, and a test must keep that order for its own additions.
 * Trace capture, key input, templates, view records and screen size belong to the process rather
 * than to one test, so tear-down puts them back.
 */
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/Input.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TweenScale.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "ui/UISetting.h"
#include "ui/ViewTemplates.h"

// A plain view for tests; its back-key answer can be set.
class TestView : public UIPnlView {
public:
    bool answerBackKey = true;
    int backKeyAsked = 0;
    // Counts the request before answering, so a test can tell whether a back key reached this view
    // even when the answer is false.
    bool CallAndoirdBackKey() override {
        ++backKeyAsked;
        return answerBackKey;
    }
};

// A headless world with the view manager over the lobby view placed in the scene (as a scene
// view found at set-up), and test popups: "TestPopupA" (panel depths 0 to 2, sorting orders 0
// and 1) and "TestPopupB" (depths 0 to 4), "TestPopupSlow" (a 0.1 s show tween).
class ViewWorldTest : public ::testing::Test {
protected:
    // The root carries a panel of its own, so a highDepth of 2 gives three panels: the root's,
    // left at its default depth, and the children pnl1 and pnl2.
    static engine::GameObject* MakeTestPopup(engine::GameObject* parent, const char* name, int highDepth,
                                             float showSeconds) {
        engine::GameObject* root = engine::GameObject::Create(name, parent);
        root->AddComponent<engine::ui::Panel>();
        root->AddComponent<TestView>();
        auto* bg = root->AddComponent<engine::ui::Sprite>();
        bg->SetDimensions(400, 300);
        for (int depth = 1; depth <= highDepth; ++depth) {
            engine::GameObject* child = engine::GameObject::Create("pnl" + std::to_string(depth), root);
            auto* panel = child->AddComponent<engine::ui::Panel>();
            panel->depth = depth;
            // Only the deepest child gets sorting order 1: with highDepth 4, pnl1 to pnl3 stay at
            // 0 and pnl4 gets 1.
            panel->sortingOrder = depth == highDepth ? 1 : 0;
        }
        // With 0 seconds no tween is attached at all, so the popup has no show tween to wait for.
        if (showSeconds > 0.0f) {
            auto* tween = root->AddComponent<engine::ui::TweenScale>();
            tween->from = {0.5f, 0.5f, 1.0f};
            tween->to = {1.0f, 1.0f, 1.0f};
            tween->duration = showSeconds;
            tween->tweenGroup = static_cast<int>(UITweenGroup::SHOW);
        }
        return root;
    }

public:
    // A bare popup with a root panel and panels of depths 1 to highDepth.
    static engine::GameObject* MakeTestPopupFor(engine::GameObject* parent, const char* name, int highDepth) {
        return MakeTestPopup(parent, name, highDepth, 0.0f);
    }

protected:
    void SetUp() override {
        engine::Trace::CaptureForTests(true);
        engine::ui::Input::Reset();
        ViewTemplates::Register("TestPopupA",
                                [](engine::GameObject* p) { return MakeTestPopup(p, "TestPopupA", 2, 0); });
        ViewTemplates::Register("TestPopupB",
                                [](engine::GameObject* p) { return MakeTestPopup(p, "TestPopupB", 4, 0); });
        ViewTemplates::Register("TestPopupSlow", [](engine::GameObject* p) {
            return MakeTestPopup(p, "TestPopupSlow", 2, 0.1f);
        });
        UISetting::SetUISettingData(items);

        engine::GameObject* root = engine::GameObject::Create("UI Root");
        root->AddComponent<engine::ui::UIRoot>();
        camera = engine::GameObject::Create("Camera", root);
        if (placeLobby) {
            // The lobby must stand in the scene with its view id set before the manager is
            // fetched, as the manager looks for scene views when it is set up.
            engine::GameObject* lobby = ViewTemplates::Build("LobbyScene", camera);
            lobby->GetComponent<UIPnlView>()->viewType = UI_VIEW::LobbyScene;
        }
        ui = UIManager::GetInstance();
        world.RunFrames(1);
    }

    void TearDown() override {
        for (const char* name : {"TestPopupA", "TestPopupB", "TestPopupSlow"})
            ViewTemplates::Unregister(name);
        // Back-key rules and the connect step provider are static, so without these two lines they
        // would carry over into the next test.
        UIManager::SetBackKeyRule(UI_VIEW::ForceUpdatePopup, nullptr);
        UIManager::connectStepProvider() = nullptr;
        UISetting::Clear();
        engine::Screen::SetSize(720, 1280);
        engine::ui::Input::Reset();
        engine::Trace::CaptureForTests(false);
    }

    UIPnlView* View(UI_VIEW id) { return ui->GetpnlView(id); }
    // The view must already exist, because its pointer is used unchecked. The depths come in the
    // order of the view's own panel list, not sorted.
    std::vector<int> Depths(UI_VIEW id) {
        std::vector<int> out;
        for (const auto& panel : View(id)->panels)
            out.push_back(panel->depth);
        return out;
    }
    void BackKey() {
        engine::ui::Input::PressBackKey();
        world.RunFrames(2);
    }
    // Takes all captured lines and keeps those of one name, so lines of other events are gone for
    // a later call. A test that checks two events takes the lines once and filters them itself.
    std::vector<nlohmann::json> Events(const std::string& name) {
        std::vector<nlohmann::json> out;
        for (const nlohmann::json& line : engine::Trace::TakeCaptured())
            if (line.value("ev", "") == name) out.push_back(line);
        return out;
    }

    // Several ids share the TestPopupA template, which lets a test show different view ids without
    // a template for each.
    std::vector<UISetting::Item> items = {
        {"LobbyScene", UI_VIEW::LobbyScene},         {"ConnectScene", UI_VIEW::ConnectScene},
        {"TestPopupA", UI_VIEW::HeartPopup},         {"TestPopupB", UI_VIEW::MailPopup},
        {"TestPopupSlow", UI_VIEW::SettingPopup},    {"QuitPopup", UI_VIEW::QuitPopup},
        {"CommonPopup", UI_VIEW::CommonPopup},       {"TestPopupA", UI_VIEW::EventLobbyScene},
        {"TestPopupA", UI_VIEW::AgreePopup},         {"TestPopupA", UI_VIEW::UseConsentFormPopup},
        {"TestPopupA", UI_VIEW::ForceUpdatePopup},   {"TestPopupA", UI_VIEW::DecorationTutorialPopup},
        {"TestPopupA", UI_VIEW::IngameScoringPopup},
    };
    // Read during SetUp, so a derived fixture that wants no lobby must clear it before calling
    // this SetUp.
    bool placeLobby = true;
    engine::World world;
    engine::GameObject* camera = nullptr;
    UIManager* ui = nullptr;
};
