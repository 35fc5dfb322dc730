// The event map's ground decorations: its three rings are collected and filled when it is set
// up (the mixing ring switched on), and they turn with the step's glide.

#include <gtest/gtest.h>

#include "WorldMapTestSupport.h"
#include "events/EventWorldMap.h"
#include "worldmap/GroundDeco.h"

using worldmap_test::WheelTest;

namespace {

class EventMapGroundTest : public WheelTest {
protected:
    void TearDown() override {
        GroundDeco::SetAtlasCheck(nullptr);
        WheelTest::TearDown();
    }
};

TEST_F(EventMapGroundTest, TheRingsAreFilledOnSetUpAndTurnWithTheStep) {
    engine::GameObject* object = EventWorldMap::BuildTemplate(nullptr);
    auto* map = object->GetComponent<EventWorldMap>();
    ASSERT_NE(map, nullptr);
    engine::GameObject* mixing = object->Find("groundDecos/groundDeco_SidewayA");
    ASSERT_NE(mixing, nullptr);
    EXPECT_FALSE(mixing->activeSelf()) << "off until the map is set up";

    map->LoadGroundDecoData();
    EXPECT_EQ(map->groundDecoCount(), 3u);
    EXPECT_TRUE(mixing->activeSelf());
    std::vector<GroundDeco*> rings = object->GetComponentsInChildren<GroundDeco>(true);
    ASSERT_EQ(rings.size(), 3u);
    for (GroundDeco* ring : rings) {
        SCOPED_TRACE(ring->gameObject()->name());
        ASSERT_FALSE(ring->_itemList.empty()) << "sprites spawned in the window";
        for (const GroundDeco::decoItem& item : ring->_itemList) {
            EXPECT_GE(item.angle, GroundDeco::kWindowStart);
            EXPECT_LT(item.angle, GroundDeco::kWindowEnd);
        }
    }

    // The glide turns every ring by a degree a frame, at the rings' share of the wheel's speed.
    std::vector<float> before;
    for (GroundDeco* ring : rings)
        before.push_back(ring->_itemList[0].angle);
    map->MoveGroundScrollObjects(0.0f, -1.0f);
    for (size_t i = 0; i < rings.size(); ++i)
        EXPECT_NE(rings[i]->_itemList[0].angle, before[i]) << rings[i]->gameObject()->name();
    engine::DestroyImmediate(object);
}

}  // namespace
