// The map's picture and the chapter-clear popup (view 43).
#include <gtest/gtest.h>

#include "WorldMapTestSupport.h"
#include "app/DeveloperSceneSwitch.h"
#include "core/StageProcessData.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/PictureCodec.h"
#include "tests/support/TempFolder.h"
#include "ui/LocalizedString.h"
#include "worldmap/ChapterClearPopup.h"
#include "worldmap/StageBus.h"

using worldmap_test::WheelTest;

namespace {

TEST(MapCaptureAreaTest, TheReturnAreaFollowsTheScreenAndTheUi) {
    struct Case {
        float screenW, screenH, uiW, uiH;
        float x, y, w, h;
        int pictureW, pictureH;
    };
    // A 720 x 1280 screen shows the default UI of 640 x 1138 whole units.
    const float defaultUiHeight = 1138.0f;
    // Both rows agree with an area that starts 130 UI units from the edge and is 560 units high.
    // For the first, 130 x 1920 / 1136 = 219.7 and 560 x 1920 / 1136 = 946.5; for the second, 130
    // x 1280 / 1138 = 146.2 and 560 x 1280 / 1138 = 629.9.
    const Case cases[] = {
        {1080, 1920, 640, 1136, 0.0f, 219.7f, 1080.0f, 946.5f, 1080, 946},
        {720, 1280, 640, defaultUiHeight, 0.0f, 146.2f, 720.0f, 629.9f, 720, 629},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenW);
        const WorldMapScroll::CaptureRect area =
            WorldMapScroll::ReturnCaptureArea(c.screenW, c.screenH, c.uiW, c.uiH);
        EXPECT_NEAR(area.x, c.x, 0.06);
        EXPECT_NEAR(area.y, c.y, 0.06);
        EXPECT_NEAR(area.width, c.w, 0.06);
        EXPECT_NEAR(area.height, c.h, 0.11);
        // The pixel size drops the fraction: a height of 629.9 gives 629, where rounding would
        // give 630.
        EXPECT_EQ(static_cast<int>(area.width), c.pictureW);
        EXPECT_EQ(static_cast<int>(area.height), c.pictureH) << "cut toward zero";
    }
    engine::Screen::SetSize(720, 1280);
    // Without arguments the area comes from the current screen and UI, which at 720 x 1280 must
    // agree with the second row above.
    const WorldMapScroll::CaptureRect current = WorldMapScroll::ReturnCaptureArea();
    EXPECT_EQ(static_cast<int>(current.width), 720);
    EXPECT_EQ(static_cast<int>(current.height), 629);
}

class ChapterClearTest : public WheelTest {
protected:
    void SetUp() override {
        WheelTest::SetUp();
        // Sends the share file to a temporary folder, so a test neither finds a picture from an
        // earlier run nor leaves one behind.
        engine::io::Folders::SetPersistent(folder.Path());
    }
    void TearDown() override {
        engine::io::Folders::Reset();
        WheelTest::TearDown();
    }
    // Finishes 101-115 with three stars and runs the return until view 43 shows.
    ChapterClearPopup* ReturnToTheClear() {
        LocalData::playerData->headStage(101);
        // The stages are finished before the wheel is made, so the new map starts with the clear
        // still to be played.
        DeveloperSceneSwitch::FinishStages({101, 115, 3}, false);
        map = MakeWheel();
        // The limit keeps a popup that does not come from hanging the test. The loop then just
        // ends, so callers check the pointer and, where it matters, the top view as well.
        for (int frame = 0; frame < 600; ++frame) {
            world.RunFrames(1);
            if (UIManager::GetInstance()->GetTopViewType() == UI_VIEW::ChapterClearPopup) break;
        }
        return UIManager::GetInstance()->GetpnlView<ChapterClearPopup>(UI_VIEW::ChapterClearPopup);
    }
    // What the map draws over the area: its scenery alone, or with its nodes and lines.
    std::optional<engine::ui::Picture> Draw(WorldMapScroll::CaptureRect area, bool withRoots) {
        // Remembers which roots were hidden. ChapterRoots() lists active objects only, so it could
        // not find them again afterwards.
        std::vector<engine::GameObject*> roots;
        if (!withRoots)
            for (engine::GameObject* root : ChapterRoots()) {
                root->SetActive(false);
                roots.push_back(root);
            }
        // The bus is hidden for both kinds of drawing, so the two pictures differ by the nodes and
        // lines alone. It is shown again only if it was active before.
        const bool bus = map->stageBus && map->stageBus->gameObject()->activeSelf();
        if (bus) map->stageBus->gameObject()->SetActive(false);
        engine::render::OffscreenTarget target(720, 1280, {});
        target.Draw(engine::render::RenderList::Build(map->gameObject()));
        for (engine::GameObject* root : roots)
            root->SetActive(true);
        if (bus) map->stageBus->gameObject()->SetActive(true);
        const int h = static_cast<int>(area.height);
        // The area's y and the first row read are counted from opposite edges. With y 146 and
        // height 629 the read starts at row 1280 - 146 - 629 = 505.
        return target.ReadPixels(static_cast<int>(area.x), 1280 - static_cast<int>(area.y) - h,
                                 static_cast<int>(area.width), h);
    }
    // Looks at direct children of the map and skips inactive ones, so a list that is not empty
    // also shows that the roots are visible. The caller may change their active state while
    // walking the list, since it is a separate vector.
    std::vector<engine::GameObject*> ChapterRoots() {
        std::vector<engine::GameObject*> out;
        for (const auto& child : map->gameObject()->children())
            if (child->activeSelf() && child->name().starts_with("scrollObjects_"))
                out.push_back(child.get());
        return out;
    }
    // The live objects under the popup (on it, or on the panel drawn over it) made from a template
    // or effect of that name.
    static int MadeUnder(const ChapterClearPopup* popup, const std::string& name) {
        int count = 0;
        for (const engine::GameObject* parent : {popup->gameObject(), popup->pnlOverSpine->gameObject()})
            for (const auto& child : parent->children()) {
                // A destroyed object can stay among the children for a while. Counting it would
                // make a second showing look as if it had made two sets.
                if (child->isDestroying()) continue;
                const auto* spine = child->GetComponent<engine::anim::SkeletonAnimation>();
                // A skeleton is recognised by its exact asset name, whatever its object is called;
                // other objects match by the start of their name.
                if ((spine && spine->skeletonDataAsset == name) ||
                    (!spine && child->name().starts_with(name)))
                    ++count;
            }
        return count;
    }
    // Works on lines already taken, so one capture can serve several checks.
    int Sounds(const std::vector<nlohmann::json>& lines, const std::string& name) {
        int count = 0;
        for (const nlohmann::json& line : lines)
            if (line.value("ev", "") == "sound" && line.value("name", "") == name) ++count;
        return count;
    }

    testsupport::TempFolder folder;
    // Set by ReturnToTheClear(); Draw() and ChapterRoots() use it unchecked, so they come after
    // that call.
    WorldMapScroll* map = nullptr;
};

TEST_F(ChapterClearTest, TheClearWritesTheSceneryPictureAndShowsTheChapter) {
    ChapterClearPopup* popup = ReturnToTheClear();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(UIManager::GetInstance()->GetTopViewType(), UI_VIEW::ChapterClearPopup);
    // Taken once here and kept, because the sound check further down needs the lines from the
    // return.
    const auto lines = engine::Trace::TakeCaptured();

    // The share file: a 720 x 629 PNG of the scenery, without the nodes, lines and bus.
    const std::optional<std::string> bytes = engine::io::ReadFile(ChapterClearPopup::ShareFile());
    ASSERT_TRUE(bytes);
    const std::optional<engine::ui::Picture> written = engine::render::DecodePicture(*bytes);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->width, 720);
    EXPECT_EQ(written->height, 629);
    const WorldMapScroll::CaptureRect area = WorldMapScroll::ReturnCaptureArea();
    // The map is drawn again with the same parts hidden, so the file can be compared byte for byte
    // instead of by its size alone.
    const auto scenery = Draw(area, false);
    const auto withNodes = Draw(area, true);
    ASSERT_TRUE(scenery && withNodes);
    EXPECT_EQ(written->rgba, scenery->rgba) << "the scenery alone";
    EXPECT_NE(written->rgba, withNodes->rgba) << "the nodes and lines are left out";
    EXPECT_FALSE(ChapterRoots().empty()) << "the roots are shown again";
    ASSERT_NE(popup->texturePic->textureName, "");
    // The texture refers to its picture by name, so the name must lead back to the very picture
    // the popup holds.
    EXPECT_EQ(engine::ui::RuntimePictures::Find(popup->texturePic->textureName), popup->textureShare);

    // The name comes from the chapter's background id + 1, the stars from the chapter.
    const std::string name = LocalizedString::GetString(LocalizedString::GetString("702", {"1"}));
    // The inner lookup gives a key, and the outer one turns that key into the text shown.
    EXPECT_EQ(popup->lblChapterName->text(), name);
    // Stages 101 to 115 are 15 stages with 3 stars each, so 15 x 3 = 45 were earned, which is also
    // the most the chapter can give.
    EXPECT_EQ(popup->lblStar->text(), "45");
    EXPECT_EQ(popup->lblTotalStar->text(), "45");
    EXPECT_EQ(Sounds(lines, "sound_ui_chapter_popup"), 1);
    ASSERT_TRUE(popup->_spineBus);
    // Twenty frames of 0.02 s would carry a running animation 0.4 s further, so an unchanged 0.43
    // s below shows that it stands still.
    world.RunFrames(20);
    const auto entry = popup->_spineBus->state().GetCurrent(0);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->animationName(), "intro");
    EXPECT_FLOAT_EQ(entry->animationTime(), 0.43f) << "frozen";
}

TEST_F(ChapterClearTest, ButtonsCloseAndASecondShowingMakesOneSet) {
    ChapterClearPopup* popup = ReturnToTheClear();
    ASSERT_NE(popup, nullptr);
    world.RunFrames(60);
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        UIManager* views = UIManager::GetInstance();
        // The first round uses the showing that is already up. Its click closes the popup, so the
        // second round has to show it again, and that is where leftovers of the first set would be
        // counted.
        if (views->GetTopViewType() != UI_VIEW::ChapterClearPopup) {
            views->ShowPanel(UI_VIEW::ChapterClearPopup);
            world.RunFrames(60);
        }
        // One bus and one set of decorations, whatever the showings before.
        for (const char* made : {"Lobby_bus", "chapter_clear_over", "chapter_clear_hand",
                                 "chapter_clear_under", "chapter_clear_01", "chapter_clear_02"})
            EXPECT_EQ(MadeUnder(popup, made), 1) << made;
        // Drops the lines of the showing, so the count below covers this one click.
        engine::Trace::TakeCaptured();
        if (ok)
            popup->OnClickOk();
        else
            popup->OnClickClose();
        // Leaves 0.8 s for the popup to close and its objects to be destroyed.
        world.RunFrames(40);
        EXPECT_NE(views->GetTopViewType(), UI_VIEW::ChapterClearPopup);
        EXPECT_EQ(Sounds(engine::Trace::TakeCaptured(), "sound_ui_click"), 1);
        EXPECT_FALSE(popup->_spineBus) << "closing destroys what the showing made";
    }
}

// Once the show animation has ended, the picture and the frozen bus fade out over 0.5 s of game
// time and back in over 0.5 s, together.
TEST_F(ChapterClearTest, ThePictureAndTheBusFadeOutAndBackInHalfASecondEach) {
    ChapterClearPopup* popup = ReturnToTheClear();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->_spineBus && popup->widgetFrame);
    // A value of -1 means not seen yet. The three times are filled in order: first alpha below 1,
    // then alpha 0, then alpha 1 again.
    float fadeStart = -1.0f, outEnd = -1.0f, inEnd = -1.0f;
    for (int frame = 0; frame < 300 && inEnd < 0.0f; ++frame) {
        world.RunFrames(1);
        const float alpha = popup->widgetFrame->alpha();
        EXPECT_FLOAT_EQ(popup->texturePic->finalAlpha(), alpha) << "the picture fades with its frame";
        const auto* bus = popup->_spineBus->gameObject()->GetComponent<engine::anim::MeshRenderer>();
        ASSERT_NE(bus, nullptr);
        const auto material = bus->sharedMaterial();
        // A bus without a shared material counts as fully opaque, which is the right value before
        // the fade begins.
        EXPECT_FLOAT_EQ(material ? material->color.a : 1.0f, alpha) << "the bus fades with the picture";
        if (fadeStart < 0.0f && alpha < 1.0f) fadeStart = world.time();
        if (fadeStart >= 0.0f && outEnd < 0.0f && alpha == 0.0f) outEnd = world.time();
        // Waits for outEnd, as alpha is also 1 before the fade and would otherwise end the loop at
        // once.
        if (outEnd >= 0.0f && alpha == 1.0f) inEnd = world.time();
    }
    ASSERT_GE(fadeStart, 0.0f) << "the fade starts";
    ASSERT_GE(outEnd, 0.0f);
    ASSERT_GE(inEnd, 0.0f) << "and ends at full alpha";
    // The first step below 1 comes a frame into the fade.
    EXPECT_NEAR(outEnd - fadeStart, 0.5f - 0.02f, 0.021f);
    // Both of these moments are seen at their exact alpha, so no frame is subtracted: 0.5 s is 25
    // frames of 0.02 s, with room for one frame either way.
    EXPECT_NEAR(inEnd - outEnd, 0.5f, 0.021f);
    world.RunFrames(10);
    EXPECT_FLOAT_EQ(popup->widgetFrame->alpha(), 1.0f);
}

// The bus, "over", "hand" and the second effect draw over the popup's panel; "under" and the
// first effect under it.
TEST_F(ChapterClearTest, TheDecorationsDrawAboveAndBelowThePopupsPanel) {
    ChapterClearPopup* popup = ReturnToTheClear();
    ASSERT_NE(popup, nullptr);
    world.RunFrames(100);
    const auto commands = engine::render::RenderList::Build(world, true);
    // The position in the list is the drawing order, and a later command covers an earlier one.
    // The first path with the given ending counts, and the leading slash in the tails makes them
    // match a whole object name. Nothing found gives -1.
    const auto at = [&commands](const std::string& tail) {
        for (size_t i = 0; i < commands.size(); ++i)
            if (commands[i].path.ends_with(tail)) return static_cast<int>(i);
        return -1;
    };
    const int panel = at("ChapterClearPopup/pnlUI/imgBg");
    ASSERT_GE(panel, 0);
    for (const char* above : {"/Lobby_bus", "/chapter_clear_over", "/chapter_clear_hand"}) {
        ASSERT_GE(at(above), 0) << above;
        EXPECT_GT(at(above), panel) << above << " is drawn after the popup's panel";
    }
    // Checked first because -1, for something not drawn at all, would pass the comparison below.
    ASSERT_GE(at("/chapter_clear_under"), 0);
    EXPECT_LT(at("/chapter_clear_under"), panel);
}

TEST_F(ChapterClearTest, AnUnwritableFolderIsLoggedAndThePopupStillShows) {
    // A folder cannot be made beneath a plain file, so writing fails here whatever rights the user
    // running the test has.
    const std::filesystem::path blocker = folder.Path() / "file";
    ASSERT_TRUE(engine::io::WriteFileAtomic(blocker, "x"));
    // Replaces the folder chosen in SetUp and must come before the return, during which the
    // picture is written. TearDown resets it.
    engine::io::Folders::SetPersistent(blocker / "sub");
    ChapterClearPopup* popup = ReturnToTheClear();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(UIManager::GetInstance()->GetTopViewType(), UI_VIEW::ChapterClearPopup);
    EXPECT_TRUE(popup->textureShare) << "the picture shows";
    EXPECT_FALSE(std::filesystem::exists(ChapterClearPopup::ShareFile()));
}

TEST_F(ChapterClearTest, AHeadStageWithoutAStageBeforeItTakesItsOwnChapter) {
    LocalData::playerData->headStage(101);
    EXPECT_EQ(ChapterClearPopup::ClearedChapter(), 1) << "no stage before the first: its own chapter";
    // The stage before 201 is the last one of chapter 1, so chapter 1 is the one cleared although
    // the head stage is already in chapter 2.
    LocalData::playerData->headStage(201);
    EXPECT_EQ(ChapterClearPopup::ClearedChapter(), 1);
    LocalData::playerData->headStage(-5);
    EXPECT_EQ(ChapterClearPopup::ClearedChapter(), 0) << "no record: no name, 0 stars";
}

}  // namespace
