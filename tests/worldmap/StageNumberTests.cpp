/*
 * Checks how a stage number is split over up to four digit sprites, where these stand and which
 * chapter style they take. One display is built and bound to a setting with a single chapter, then
 * takes the table's numbers in turn, so a case starts from the state the one before it left. The
 * order therefore matters: 3 follows 1234 to show that surplus digits are hidden again, and the
 * league numbers come last.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/World.h"
#include "worldmap/StageNumber.h"
#include "worldmap/WorldMapSetting.h"

namespace {

struct Layout {
    int number;
    bool league;
    // Its length is the number of digits the case expects, so sprites must be just as long.
    std::vector<float> xs;  // the shown digits' x, in order
    float y;
    std::vector<const char*> sprites;
};

TEST(StageNumberTest, DigitsAreLaidOutAndFilledByTheNumbersLength) {
    engine::World world;
    WorldMapSetting setting;
    auto chapter = std::make_shared<ChapterData>();
    // This 3 comes back in the expected sprite names, as in "stagenumber3_7".
    chapter->stageNumberId = 3;
    setting._chapterDataList = {chapter};
    setting.SetCurrentChapterList(1, false);
    StageNumber* number =
        engine::GameObject::Create("node")->AddComponent<StageNumber>();  // a bare display has no digits
    number->SetNumber(0, true, 5, false);                                 // and changes nothing
    StageNumber* digits = StageNumber::Build(nullptr, 24)->GetComponent<StageNumber>();
    digits->SetLayout(&setting);

    // Positions are compared exactly, so the table needs the very floats the display sets: 1234
    // ends at 25.4f, not at the mirrored 25.5f.
    const Layout cases[] = {
        {7, false, {0}, -2, {"stagenumber3_7"}},
        {42, false, {-8.5f, 8.5f}, -2, {"stagenumber3_4", "stagenumber3_2"}},
        {101, false, {-17, 0, 17}, -2, {"stagenumber3_1", "stagenumber3_0", "stagenumber3_1"}},
        {1234,
         false,
         {-25.5f, -8.5f, 8.5f, 25.4f},
         -2,
         {"stagenumber3_1", "stagenumber3_2", "stagenumber3_3", "stagenumber3_4"}},
        {3, false, {0}, -2, {"stagenumber3_3"}},
        {42, true, {-16, 19}, 26, {"stagenumber3_4", "stagenumber3_2"}},
        {101, true, {-34, 0, 35}, 26, {"stagenumber3_1", "stagenumber3_0", "stagenumber3_1"}},
    };
    for (const Layout& c : cases) {
        digits->SetNumber(0, true, c.number, c.league);
        engine::ui::Sprite* sprites[] = {digits->num1.get(), digits->num2.get(), digits->num3.get(),
                                         digits->num4.get()};
        // All four slots are visited, also those past the number's length: for 42, slots 2 and 3
        // must be hidden.
        for (size_t i = 0; i < 4; ++i) {
            ASSERT_NE(sprites[i], nullptr);
            const engine::GameObject* digit = sprites[i]->gameObject();
            if (i < c.xs.size()) {
                EXPECT_EQ(digit->localPosition().x, c.xs[i]) << c.number << " digit " << i;
                EXPECT_EQ(digit->localPosition().y, c.y) << c.number;
                EXPECT_EQ(sprites[i]->spriteName, c.sprites[i]) << c.number << " digit " << i;
                if (!c.league) {
                    EXPECT_TRUE(digit->activeSelf()) << c.number << " digit " << i;
                }
            } else if (!c.league) {
                EXPECT_FALSE(digit->activeSelf()) << c.number << ": digit " << i << " hidden";
            }
        }
    }
    EXPECT_FALSE(digits->num4->gameObject()->activeSelf()) << "a league number only moves the digits";

    digits->SetNumber(0, false, 12, false);
    EXPECT_EQ(digits->num1->spriteName, "stagenumber_disable_1") << "locked: the common style";
    digits->SetNumber(0, true, 12345, false);
    EXPECT_EQ(digits->num1->spriteName, "stagenumber3_12") << "10000 and up: num1 takes number / 1000";
}

}  // namespace
