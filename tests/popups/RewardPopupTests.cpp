/*
 * Opens the reward popup through the popup manager with add-info maps and checks the cells, labels
 * and layout built from them. Keys of the form reward_icon_N and reward_amount_N describe the
 * cells, and a key that names a decoration turns the popup into a decoration package. The static
 * helpers for sorting and counting are tested directly. The decoration test fills the global
 * decoration table, and TearDown empties it again.
 */
#include <string>
#include <vector>

#include "core/VariableManager.h"
#include "deco/DecorationData.h"
#include "popups/RewardPopup.h"
#include "tests/ui/PopupTestSupport.h"

namespace {

class RewardPopupTest : public PopupWorldTest {
protected:
    void TearDown() override {
        VariableManager::VariableUpdate empty;
        // The update carries a table that is present but empty, so it replaces the rows a test put
        // in.
        empty.decorations.emplace();
        VariableManager::GetInstance()->ApplyVariableData(std::move(empty));
        PopupWorldTest::TearDown();
    }
    void Open(PopupManager::AddInfo info, const std::string& title = "1103") {
        popups->OpenPopup("CLIENT_REV_ITEM", title, "", "NONE", &info,
                          [this](const std::string& r) { seen.push_back(r); });
        Settle();
    }
    RewardPopup* view() { return ui->GetpnlView<RewardPopup>(UI_VIEW::RewardPopup); }
    // The map hands over its entries in key order, as the list of pairs that GetRewardCount takes.
    std::vector<std::pair<std::string, std::string>> Map(PopupManager::AddInfo info) {
        return {info.begin(), info.end()};
    }

    std::vector<std::string> seen;
};

TEST_F(RewardPopupTest, CellsFollowTheIconKeys) {
    // The highest icon index decides the number of cells, so the gap at index 1 gets a cell as
    // well. With three cells each one is scaled to 0.7, while the single cell further down keeps
    // 1.0.
    Open({{"reward_icon_0", "RUBY"},
          {"reward_amount_0", "30"},
          {"reward_icon_2", "B_01_HAMMER"},
          {"reward_amount_2", "2"}});
    ASSERT_EQ(view()->_lstItems.size(), 3u) << "icon keys 0 and 2 give three cells";
    for (const RewardPopup::ITEM& item : view()->_lstItems)
        EXPECT_FLOAT_EQ(item._obj->localScale().x, 0.7f);
    EXPECT_EQ(view()->_lstItems[0]._tweLabel->text(), "x30");
    EXPECT_FLOAT_EQ(view()->_lstItems[0]._tweLabel->gameObject()->localPosition().x, 0.0f) << "a ruby cell";
    EXPECT_EQ(view()->_lstItems[2]._tweLabel->text(), "x2");
    // Labels of other items sit 52 to the side, while the ruby label stays at 0.
    EXPECT_FLOAT_EQ(view()->_lstItems[2]._tweLabel->gameObject()->localPosition().x, 52.0f);
    EXPECT_EQ(view()->_lstItems[1]._sprite->spriteName, "imgRewardIcon")
        << "the middle cell keeps the template";
    for (const RewardPopup::ITEM& item : view()->_lstItems) {
        ASSERT_NE(item._buyItemEffect.get(), nullptr);
        EXPECT_FLOAT_EQ(item._buyItemEffect->localScale().x, 0.7f);
    }
    Tap("RewardPopup/btnOk");
    EXPECT_EQ(seen, std::vector<std::string>{""}) << "OK reports no result";

    // The amount given is 1, but a full set of lives shows as x5. Likewise LIFE_FREE_60 below
    // shows its time, 60 minutes as 1h, in place of a count.
    Open(PopupManager::GetRewardAddInfo("LIFE_01_FULL", 1, "1103"));
    ASSERT_EQ(view()->_lstItems.size(), 1u);
    EXPECT_FLOAT_EQ(view()->_lstItems[0]._obj->localScale().x, 1.0f);
    EXPECT_EQ(view()->_lstItems[0]._tweLabel->text(), "x5");
    Tap("RewardPopup/btnClose");
    Open(PopupManager::GetRewardAddInfo("LIFE_FREE_60", 1, "1103"));
    EXPECT_EQ(view()->_lstItems[0]._tweLabel->text(), "1h");
    BackKey();
    Open({}, "");
    EXPECT_TRUE(view()->_lstItems.empty());
    EXPECT_FALSE(Find("RewardPopup/Title")->activeSelf());
    EXPECT_FALSE(Find("RewardPopup/decoPackage")->activeSelf());
    BackKey();
    // Both buttons report an empty result; only the back key reports CLOSE.
    EXPECT_EQ(seen, (std::vector<std::string>{"", "", "CLOSE", "CLOSE"}));
}

TEST_F(RewardPopupTest, SortingAndCounting) {
    const auto sorted =
        RewardPopup::SortItem({{"B", "1"}, {"LIFE_FREE_10", "1"}, {"LIFE", "2"}, {"RUBY", "3"}});
    // RUBY moves to the front and one LIFE key follows it. The second LIFE key is not moved up and
    // stays behind B.
    ASSERT_EQ(sorted.size(), 4u);
    EXPECT_EQ(sorted[0].first, "RUBY");
    EXPECT_EQ(sorted[1].first, "LIFE") << "the first key holding LIFE";
    EXPECT_EQ(sorted[2].first, "B");
    EXPECT_EQ(sorted[3].first, "LIFE_FREE_10");
    // The index "x" reads as 0, and the count is the highest index plus one, so the result is 1.
    EXPECT_EQ(RewardPopup::GetRewardCount(Map({{"reward_icon_x", "a"}})), 1)
        << "text that is no number reads 0";
    // An amount key without an icon key makes no cell.
    EXPECT_EQ(RewardPopup::GetRewardCount(Map({{"reward_amount_4", "1"}})), 0);
}

TEST_F(RewardPopupTest, TheFirstDecorationIsThePackageAndJoinsTheHeldOnes) {
    DecorationTableData tree;
    tree.decoId = "D_TREE";
    tree.layer = 0;
    tree.fileName = "deco_tree";
    DecorationTableData bench = tree;
    bench.decoId = "D_BENCH";
    VariableManager::VariableUpdate update;
    update.decorations.emplace();
    // The table keeps the rows by layer, by id and as an ordered list of ids, and all three have
    // to be filled alike.
    for (const DecorationTableData& row : {tree, bench}) {
        update.decorations->byLayer[row.layer].push_back(row);
        update.decorations->byId.try_emplace(row.decoId, row);
        update.decorations->idOrder.push_back(row.decoId);
    }
    VariableManager::GetInstance()->ApplyVariableData(std::move(update));

    // In the key order of the map D_BENCH comes before D_TREE, which makes the bench the package.
    Open({{"D_BENCH", "D_BENCH"}, {"D_TREE", "D_TREE"}, {"reward_icon_0", "RUBY"}, {"reward_amount_0", "5"}});
    EXPECT_TRUE(Find("RewardPopup/decoPackage")->activeSelf());
    EXPECT_TRUE(LocalData::decorationData->IsHoldDecoItem("D_BENCH"));
    EXPECT_FALSE(LocalData::decorationData->IsHoldDecoItem("D_TREE")) << "only the first is the package";
    EXPECT_FLOAT_EQ(view()->_titleAnchor->pixelOffset.y, RewardPopup::DECO_ANCHOR_TITLE);
    EXPECT_FLOAT_EQ(Find("RewardPopup/GridEffectPanel/ItemGrid")->localPosition().y,
                    RewardPopup::DECO_GRID_Y);
    // Decoration keys make no cell; the only cell comes from reward_icon_0.
    EXPECT_EQ(view()->_lstItems.size(), 1u);
}

}  // namespace
