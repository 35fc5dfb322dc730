/*
 * Checks that the manager's all-stages flag is off and its download chapter is 15 with empty
 * preferences, and that the flag follows the stored value.
 */
#include <gtest/gtest.h>

#include "content/PatchSystemManager.h"
#include "engine/io/PreferenceStore.h"
#include "engine/scene/World.h"

namespace {

class PatchSystemManagerTest : public ::testing::Test {
protected:
    void SetUp() override { engine::io::PreferenceStore::ResetForTests(); }
    void TearDown() override { engine::io::PreferenceStore::ResetForTests(); }
    engine::World world;
};

TEST_F(PatchSystemManagerTest, AllStagesFlagComesFromThePreferences) {
    {
        PatchSystemManager* fresh = PatchSystemManager::GetInstance();
        EXPECT_FALSE(fresh->IsAllStageDownload());
        EXPECT_EQ(fresh->GetDownloadChapter(), 15);
        // Destroyed at once, so the first manager is gone before the preference changes and
        // GetInstance is called again.
        engine::DestroyImmediate(fresh->gameObject());
    }
    engine::io::PreferenceStore::SetInt("AllStageDownload", 1);
    EXPECT_TRUE(PatchSystemManager::GetInstance()->IsAllStageDownload());
}

}  // namespace
