/*
 * Checks the decoration state kept on the client: what the player holds, what stands on each
 * plate, what a stage clear unlocks and which unlocks still have a notice. DecorationData is
 * filled by a server reply and then changed locally; for unlocks it also uses the catalogue and
 * the stage list of the shared managers. DecoNotiData groups unlocked rows by layer and asks for a
 * save through a hook. Hooks are set on the class and not on an object, so the fixtures reset both
 * classes before and after each test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/StageData.h"
#include "core/StageDataManager.h"
#include "core/VariableManager.h"
#include "deco/DecoNotiData.h"
#include "deco/DecorationData.h"
#include "engine/codec/JsonRecord.h"
#include "engine/scene/World.h"
#include "net/Packets.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a parse
// failure the test is marked failed but goes on with the reply as it is.
ToC_GET_DECO Reply(std::string_view json) {
    ToC_GET_DECO reply;
    EXPECT_TRUE(engine::codec::ParseRecord(json, reply)) << json;
    return reply;
}

// The file name defaults to "deco_" plus the id, so Row("a", 1, 4) gets "deco_a". It is built from
// row.decoId because id has already been moved from.
DecorationTableData Row(std::string id, int layer, int openStage, std::string fileName = "") {
    DecorationTableData row;
    row.decoId = std::move(id);
    row.layer = layer;
    row.openStage = openStage;
    row.fileName = fileName.empty() ? "deco_" + row.decoId : std::move(fileName);
    return row;
}

class DecorationDataTest : public ::testing::Test {
protected:
    DecorationDataTest() { DecorationData::ResetForTests(); }
    ~DecorationDataTest() override { DecorationData::ResetForTests(); }

    // The decoration catalogue and a stage list of chapters 1 and 2, as the stage data file gives them.
    void LoadCatalogue(const std::vector<DecorationTableData>& rows) {
        // Fills the tables by the same rules as the loader: each row joins its layer's list, but
        // only the first row of an id enters the lookup and the id order.
        VariableManager::VariableUpdate update;
        update.decorations.emplace();
        for (const DecorationTableData& row : rows) {
            update.decorations->byLayer[row.layer].push_back(row);
            if (update.decorations->byId.try_emplace(row.decoId, row).second)
                update.decorations->idOrder.push_back(row.decoId);
        }
        VariableManager::GetInstance()->ApplyVariableData(std::move(update));
        auto& stages = StageDataManager::GetInstance()->stageDataList;
        // Stage numbers are chapter times 100 plus the place in the chapter, 15 to a chapter:
        // index 2 is 103, index 14 is 115 and index 15 is 201.
        for (int i = 0; i < 30; ++i)
            stages.push_back(std::make_unique<StageData>(i, (i / 15 + 1) * 100 + i % 15 + 1));
    }

    engine::World world;
    DecorationData data;
};

// The position in a plate's list is the layer, so empty texts hold the places of unused layers. On
// g0, tree is at layer 2 of nine.
constexpr const char* kReply = R"({"hold":["bus_red","tree","tree","rock"],
    "equip":{"g0":["bus_red","","tree","","","","","",""],"g1":["x"]}})";

// Follows the state from no reply through a first and a second one. A reply replaces holdings and
// plates as a whole, so an id added locally is lost unless the next reply holds it too.
TEST_F(DecorationDataTest, ReplyGivesHoldingsAndPlates) {
    EXPECT_FALSE(data.IsDecoDataLoad());
    data.LoadDecoData(nullptr);
    EXPECT_FALSE(data.IsDecoDataLoad()) << "no reply changes nothing";

    const ToC_GET_DECO reply = Reply(kReply);
    data.LoadDecoData(&reply);
    EXPECT_TRUE(data.IsDecoDataLoad());
    EXPECT_TRUE(data.IsHoldDecoItem("tree"));
    EXPECT_FALSE(data.IsHoldDecoItem("lamp"));
    ASSERT_NE(data.GetEquipDecoByPlate("g0"), nullptr);
    EXPECT_EQ(data.GetEquipDecoByPlate("g0")->size(), 9u);
    EXPECT_EQ(data.GetEquipDecoByPlate("g7"), nullptr);
    EXPECT_EQ(data.GetCurrentBusDecoId(), "bus_red");
    EXPECT_EQ(data.GetEquipByPlateNameAndLayer("g0", 2), "tree");
    EXPECT_EQ(data.GetEquipByPlateNameAndLayer("g0", 1), "") << "an empty layer";
    EXPECT_EQ(data.GetEquipByPlateNameAndLayer("g0", 9), "") << "past the end";
    EXPECT_EQ(data.GetEquipByPlateNameAndLayer("g0", -1), "");
    EXPECT_EQ(data.GetEquipByPlateNameAndLayer("g5", 0), "");
    EXPECT_FALSE(data.IsEquipBtnVisible("tree")) << "equipped on g0";
    EXPECT_TRUE(data.IsEquipBtnVisible("rock"));
    EXPECT_TRUE(data.IsEquipBtnVisible("x")) << "only g0 counts";

    data.AddHoldDecoItem("lamp");
    const ToC_GET_DECO second = Reply(R"({"hold":["rock"]})");
    data.LoadDecoData(&second);
    EXPECT_FALSE(data.IsHoldDecoItem("lamp")) << "a second reply replaces the local additions";
    EXPECT_FALSE(data.IsHoldDecoItem("tree"));
    EXPECT_EQ(data.GetEquipDecoByPlate("g0"), nullptr) << "no equip: no plates";
    EXPECT_TRUE(data.IsEquipBtnVisible("tree"));
    EXPECT_EQ(data.GetCurrentBusDecoId(), "");
}

// The tutorial setup blanks the layers of g0 but keeps its nine places and leaves g1 and the
// holdings alone. Equipping an id also marks it as held.
TEST_F(DecorationDataTest, TutorialAndLocalEquip) {
    const ToC_GET_DECO reply = Reply(kReply);
    data.LoadDecoData(&reply);
    data.SetTutorialDataSetting();
    EXPECT_THAT(*data.GetEquipDecoByPlate("g0"), ElementsAre("", "", "", "", "", "", "", "", ""));
    EXPECT_TRUE(data.IsHoldDecoItem("bus_red")) << "holdings stay";
    EXPECT_THAT(*data.GetEquipDecoByPlate("g1"), ElementsAre("x"));

    data.SetEqupDecoByPlate("g0", 4, "lamp");
    EXPECT_EQ(data.GetEquipByPlateNameAndLayer("g0", 4), "lamp");
    EXPECT_TRUE(data.IsHoldDecoItem("lamp"));
    data.SetEqupDecoByPlate("g9", 0, "fence");
    EXPECT_EQ(data.GetEquipDecoByPlate("g9"), nullptr);
    EXPECT_TRUE(data.IsHoldDecoItem("fence")) << "a missing plate still marks the id held";
    // g1 had one entry, so setting layer 3 fills layers 1 and 2 with empty texts and brings the
    // list to four.
    data.SetEqupDecoByPlate("g1", 3, "bench");
    EXPECT_THAT(*data.GetEquipDecoByPlate("g1"), ElementsAre("x", "", "", "bench")) << "a short list grows";

    // With an argument these calls set the flag, without one they read it.
    data.IsTutorial(true);
    data.IsPlayTutorial(true);
    EXPECT_TRUE(data.IsTutorial());
    EXPECT_TRUE(data.IsPlayTutorial());
}

// A row is unlocked when its openStage equals the index of the given stage plus 2. Stage 103 has
// index 2 and matches openStage 4, stage 104 matches 5, and stage 201 has index 15 and would need
// 17, which no row has.
TEST_F(DecorationDataTest, StageStartPicksTheDecorationsItsClearUnlocks) {
    LoadCatalogue(
        {Row("a", 1, 4), Row("b", 2, 4, "deco_missing"), Row("c", 3, 5), Row("d", 4, 4), Row("e", 5, 0)});
    std::set<std::string> present{"deco_a", "deco_c", "deco_d", "deco_e"};
    // The hook answers whether an asset is present. "deco_missing" is left out, so b is not
    // unlocked although its openStage matches. The set is captured by reference and must outlive
    // each call of the hook.
    DecorationData::SetHooks({[&](const std::string& asset) { return present.contains(asset); }});

    data.CheckLockTableData(103);  // index 2: rows of openStage 4 whose asset is present
    ASSERT_TRUE(data.IsCheckUnLockData());
    std::vector<std::string> ids;
    for (const DecorationTableData& row : data.GetUnLockTableData())
        ids.push_back(row.decoId);
    EXPECT_THAT(ids, ElementsAre("a", "d"));

    data.CheckLockTableData(104);
    ASSERT_EQ(data.GetUnLockTableData().size(), 1u);
    EXPECT_EQ(data.GetUnLockTableData()[0].decoId, "c");
    data.CheckLockTableData(201);
    EXPECT_FALSE(data.IsCheckUnLockData()) << "a clear that unlocks nothing";

    // Fills the unlock list again, since the call for 201 left it empty and the next check would
    // otherwise prove nothing.
    data.CheckLockTableData(103);
    const ToC_GET_DECO reply = Reply(R"({"hold":["a","unknown"]})");
    data.LoadDecoData(&reply);
    EXPECT_FALSE(data.IsCheckUnLockData()) << "a decoration reply empties the unlock list";
    EXPECT_TRUE(data.IsAssetBundleCheckByHoldData()) << "ids without a row are skipped";
    // b has a catalogue row but its asset is absent, so one such holding is enough to turn the
    // answer to false.
    data.AddHoldDecoItem("b");
    EXPECT_FALSE(data.IsAssetBundleCheckByHoldData());
}

// Counts the saves that the notices ask for. The hook captures this, so it must not be called once
// the fixture is gone.
class DecoNotiDataTest : public ::testing::Test {
protected:
    DecoNotiDataTest() {
        DecoNotiData::ResetForTests();
        DecoNotiData::SetHooks({[this] { ++saves; }});
    }
    ~DecoNotiDataTest() override { DecoNotiData::ResetForTests(); }
    DecoNotiData notices;
    int saves = 0;
};

// Layers become text keys, and notices keep the order of their rows within a layer. Setting three
// rows asks for one save, not three.
TEST_F(DecoNotiDataTest, UnlockedRowsBecomeNoticesByLayer) {
    const std::vector<DecorationTableData> rows{Row("a", 3, 0), Row("b", 5, 0), Row("c", 3, 0)};
    notices.SetDecoNotiData(&rows);
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(notices.IsDecoNotiData());
    ASSERT_NE(notices.GetDecoNotiList("3"), nullptr);
    EXPECT_THAT(*notices.GetDecoNotiList("3"), ElementsAre(SaveDecoNotiData{"a"}, SaveDecoNotiData{"c"}));
    EXPECT_THAT(*notices.GetDecoNotiList("5"), ElementsAre(SaveDecoNotiData{"b"}));
    EXPECT_EQ(notices.GetDecoNotiList("4"), nullptr);

    notices.DeleteDecoNotiData("3");
    notices.DeleteDecoNotiData("7");
    EXPECT_EQ(saves, 3) << "a delete saves even without notices of that layer";
    EXPECT_EQ(notices.GetDecoNotiList("3"), nullptr);
    EXPECT_TRUE(notices.IsDecoNotiData());

    // A null list removes the remaining notice of layer 5 and still counts as a change to save.
    notices.SetDecoNotiData(nullptr);
    EXPECT_EQ(saves, 4);
    EXPECT_FALSE(notices.IsDecoNotiData());
}

TEST_F(DecoNotiDataTest, SaveRecordRoundTrip) {
    const std::vector<DecorationTableData> rows{Row("a", 3, 0), Row("c", 3, 0), Row("b", 5, 0)};
    notices.SetDecoNotiData(&rows);
    const std::string text = engine::codec::ToJsonText(notices.GetSaveData());
    // This text is the stored format. Renaming a key here means that records saved under the old
    // name no longer read back.
    EXPECT_EQ(text, R"({"items":{"3":[{"deco_id":"a"},{"deco_id":"c"}],"5":[{"deco_id":"b"}]}})");

    SaveDecoNotiDataDictionary record;
    ASSERT_TRUE(engine::codec::ParseRecord(text, record));
    // The hook belongs to the class, so a save by this second object would be counted as well. The
    // count of 1 comes from SetDecoNotiData above.
    DecoNotiData restored;
    restored.LoadSaveData(record);
    EXPECT_EQ(restored.GetSaveData(), notices.GetSaveData());
    EXPECT_EQ(saves, 1) << "loading does not save";

    // The record still parses although the list has the wrong type. Loading it into an object that
    // holds notices also shows that a load replaces them and does not merge.
    SaveDecoNotiDataDictionary damaged;
    EXPECT_TRUE(engine::codec::ParseRecord(R"({"items":{"3":"not a list"}})", damaged));
    restored.LoadSaveData(damaged);
    EXPECT_FALSE(restored.IsDecoNotiData()) << "a damaged list reads as none";

    SaveDecoNotiDataDictionary emptyLayer;
    EXPECT_TRUE(engine::codec::ParseRecord(R"({"items":{"3":[]}})", emptyLayer));
    restored.LoadSaveData(emptyLayer);
    EXPECT_FALSE(restored.IsDecoNotiData()) << "an empty layer holds no notice";
    // The empty layer keeps its key, so the list is found and not null as it is after a delete.
    // Having a list for a layer therefore does not mean there is a notice in it.
    EXPECT_THAT(*restored.GetDecoNotiList("3"), IsEmpty());
}

}  // namespace
