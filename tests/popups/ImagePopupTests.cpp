/*
 * Checks how the image popup chooses its buttons, shows its picture and reports how it was closed.
 * The fixture swaps the popup's static picture loader for a scripted one that notes each address
 * asked for and either draws it at once or parks the answer in `pending`. Tests open a popup
 * record through the manager, press buttons or the back key, and compare the visible objects with
 * the action results collected by the record's callback.
 */
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/LocalData.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "popups/ImagePopup.h"
#include "popups/NoticePopupNoviewData.h"
#include "tests/ui/PopupTestSupport.h"

namespace {

// The image popup with a scripted picture source: addresses in `cached` draw at once, others
// wait until the test answers them.
class ImagePopupTest : public PopupWorldTest {
protected:
    void SetUp() override {
        PopupWorldTest::SetUp();
        // The loader is static and outlives the test, so the previous one is kept here for
        // TearDown to put back.
        saved = ImagePopup::pictureLoad();
        ImagePopup::pictureLoad() = [this](engine::ui::Texture* texture, const std::string& address,
                                           std::function<void(bool)> done) {
            asked.push_back(address);
            if (cached.count(address)) {
                texture->SetTexture(address);
                return true;
            }
            // The closure holds the texture and the callback by value and may be called more than
            // once: the slow picture test answers the same request with a failure and then with a
            // success. A later waiting request replaces it.
            pending = [texture, address, done](bool ok) {
                if (ok) texture->SetTexture(address);
                done(ok);
            };
            return false;
        };
    }
    // The scripted loader captures this fixture, so it has to be gone before the fixture is
    // destroyed.
    void TearDown() override {
        ImagePopup::pictureLoad() = saved;
        PopupWorldTest::TearDown();
    }
    void Open(const std::string& buttonType, const std::string& url, PopupManager::AddInfo info = {}) {
        PopupData record;
        record.type = "IMG";
        record.buttonType = buttonType;
        record.url = url;
        record.add_info = info;
        record.onActionEvent = [this](const std::string& result) { results.push_back(result); };
        popups->OpenPopup(record);
        Settle();
    }
    // An object that is not found counts as inactive, the same answer as for one that is there but
    // hidden by itself or by a parent.
    bool Active(const std::string& path) const {
        const engine::GameObject* object = Find(path);
        return object && object->activeInHierarchy();
    }
    bool PictureShown() const {
        const engine::GameObject* object = Find("ImagePopup/photoDownloader");
        const auto* texture = object ? object->GetComponent<engine::ui::Texture>() : nullptr;
        return texture && texture->enabled() && texture->hasTexture();
    }

    ImagePopup::PictureLoad saved;
    std::set<std::string> cached;
    std::vector<std::string> asked;
    std::function<void(bool)> pending;
    std::vector<std::string> results;
};

TEST_F(ImagePopupTest, TheButtonTypeChoosesTheActionButtonAndItsLabel) {
    struct Case {
        const char* buttonType;
        bool detailShown;
        const char* label;
        const char* press;
        const char* result;
    };
    // The order of the cases matters. "OK" follows "Play", which leaves the detail button shown,
    // and its label then falls back from "2306" to "2303".
    const Case cases[] = {
        {"Close", false, "2303", "ImagePopup/btn/btnClose", "CLOSE"},
        {"Detail", true, "1501", "ImagePopup/btnDetail", "OK"},
        {"Play", true, "2306", "ImagePopup/btnDetail", "OK"},
        // Any other type leaves the button as the last showing had it, reading "2303".
        {"OK", true, "2303", "ImagePopup/btnDetail", "OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttonType);
        // Emptied for each case, so the comparison below also fails if one press reports twice.
        results.clear();
        Open(c.buttonType, "https://cdn.example/notice.png");
        ASSERT_TRUE(Shown("ImagePopup"));
        EXPECT_TRUE(Active("ImagePopup/btn/btnClose"));
        EXPECT_EQ(Active("ImagePopup/btnDetail"), c.detailShown);
        EXPECT_EQ(LabelText("ImagePopup/btnDetail/tweLbl/lblTop"), c.label);
        EXPECT_EQ(LabelText("ImagePopup/btnDetail/tweLbl/lblShadow"), c.label);
        EXPECT_FALSE(Active("ImagePopup/btnNoView"));
        Tap(c.press);
        EXPECT_FALSE(Shown("ImagePopup"));
        EXPECT_EQ(results, std::vector<std::string>{c.result});
    }
}

TEST_F(ImagePopupTest, ThePictureShowsOnceItArrivesAndTheLoadingPictureMeanwhile) {
    // Put in before opening, because the loader decides at the moment it is asked whether it draws
    // or waits.
    cached.insert("https://cdn.example/cached.png");
    Open("Close", "https://cdn.example/cached.png");
    EXPECT_TRUE(PictureShown()) << "a picture in memory shows in the first frame";
    EXPECT_FALSE(Active("ImagePopup/textureLoading"));
    Tap("ImagePopup/btn/btnClose");

    // The same popup is opened again after one that drew a picture, which is what makes a leftover
    // texture detectable.
    Open("Close", "https://cdn.example/slow.png");
    EXPECT_FALSE(PictureShown()) << "no picture of the earlier showing is seen";
    EXPECT_TRUE(Active("ImagePopup/textureLoading"));
    ASSERT_TRUE(pending);
    pending(false);
    world.RunFrames(1);
    EXPECT_FALSE(PictureShown());
    EXPECT_TRUE(Active("ImagePopup/textureLoading")) << "a failed download leaves the loading picture";
    pending(true);
    world.RunFrames(1);
    EXPECT_TRUE(PictureShown());
    EXPECT_FALSE(Active("ImagePopup/textureLoading"));
    BackKey();
    EXPECT_EQ(results, (std::vector<std::string>{"CLOSE", "CLOSE"})) << "the close button, then the back key";

    // Every showing asks again, once; an empty address asks for nothing.
    Open("Close", "");
    // Still two addresses after three openings: the empty one added none, and the failed answer
    // for the slow picture caused no second request.
    EXPECT_EQ(asked,
              (std::vector<std::string>{"https://cdn.example/cached.png", "https://cdn.example/slow.png"}));
    EXPECT_FALSE(PictureShown());
}

TEST_F(ImagePopupTest, TheNoViewButtonStoresTheKeyAndClosesAtOnce) {
    // A fresh store, so "notice-7" can only be found below if this tap put it there.
    LocalData::_noticeNoviewData = std::make_unique<NoticePopupNoviewData>();
    Open("Detail", "https://cdn.example/a.png", {{"NOTI_WAY", "AlwaysCheck"}, {"NOTI_KEY", "notice-7"}});
    ASSERT_TRUE(Active("ImagePopup/btnNoView"));
    EXPECT_FALSE(Active("ImagePopup/btnNoView/Check"));
    // A raw tap and two frames catch the popup while it is still closing; the check mark is looked
    // at before Settle lets the closing finish.
    engine::ui::Input::Tap(engine::ui::Input::ScreenPositionOf(Find("ImagePopup/btnNoView")));
    world.RunFrames(2);
    EXPECT_TRUE(Active("ImagePopup/btnNoView/Check")) << "the check mark shows as it closes";
    Settle();
    EXPECT_EQ(results, std::vector<std::string>{"CLOSE"});
    EXPECT_TRUE(LocalData::_noticeNoviewData->isNotiNoViewData("notice-7"));

    Open("Detail", "https://cdn.example/a.png", {{"NOTI_WAY", "Once"}});
    EXPECT_FALSE(Active("ImagePopup/btnNoView")) << "only \"AlwaysCheck\" offers it";
}

}  // namespace
