#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/io/CredentialStore.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/Settings.h"
#include "engine/scene/World.h"
#include "tests/support/TempFolder.h"

namespace services_test {

// A fresh world stepping 20 ms frames, the persistent folder in a temp folder and empty
// settings.
class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::io::Settings::ResetForTests();
        engine::io::Folders::SetPersistent(folder.Path());
        engine::io::CredentialStore::ResetForTests();
        world = std::make_unique<engine::World>();
    }
    void TearDown() override {
        world.reset();
        engine::io::Folders::Reset();
        engine::io::CredentialStore::ResetForTests();
        engine::io::Settings::ResetForTests();
    }

    void Frames(int count = 1) { world->RunFrames(count); }
    static void Set(const std::string& key, nlohmann::json value) {
        engine::io::Settings::Global().Set(key, std::move(value));
    }
    // A file of the persistent folder as JSON; null when missing or not JSON.
    nlohmann::ordered_json ReadJson(const std::string& name) const {
        const std::optional<std::string> text = engine::io::ReadFile(folder / name);
        return nlohmann::ordered_json::parse(text.value_or(""), nullptr, false);
    }
    std::string ReadText(const std::string& name) const {
        return engine::io::ReadFile(folder / name).value_or("");
    }

    testsupport::TempFolder folder{"services"};
    std::unique_ptr<engine::World> world;
};

}  // namespace services_test
