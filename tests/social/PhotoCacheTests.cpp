// The profile-photo cache and its loaders with scripted downloads: names, the one-a-frame start
// with two at most, one download for two loaders, the memory limit, what is never kept, the disk
// cache's scan, rewrite and damaged files.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Util.h"
#include "engine/anim/Renderer.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/net/HttpRequest.h"
#include "engine/render/PictureCodec.h"
#include "engine/render/RenderList.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/RuntimePictures.h"
#include "engine/ui/Texture.h"
#include "social/PhotoDownLoader.h"
#include "social/PhotoDownManager.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TraceRecord.h"

namespace {

namespace fs = std::filesystem;
using engine::net::HttpRequest;

// A real encoded PNG, so decoding and the size checks run as they would on a download. The tests
// look at width and height, not at the pixels, so one byte value fills them all.
std::string Png(int width, int height) {
    engine::ui::Picture picture;
    picture.width = width;
    picture.height = height;
    picture.rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0x80);
    return *engine::render::EncodePng(picture);
}

std::string Url(int i) {
    return "https://cdn.test/photo/" + std::to_string(i) + ".png";
}

// No download leaves the process: the fetch hook hands out unanswered requests, a test completes
// them through Answer, and running the world's frames lets the manager pick them up. The clock and
// the storage folder are under the test's control as well.
class PhotoCacheTest : public ::testing::Test {
protected:
    // Folder, clock and fetch hook are set before downloadInit, because its scan reads the photo
    // folder and judges the age of the files by the clock.
    void SetUp() override {
        engine::Trace::CaptureForTests(true);
        engine::io::Folders::SetPersistent(temp.Path());
        Util::SetDeviceClockForTests([this] { return now; });
        PhotoDownManager::SetFetch([this](const std::string& url) {
            auto request = std::make_shared<HttpRequest>();
            gets.push_back(url);
            // A second fetch of the same address replaces the first request here, while gets keeps
            // an entry for both.
            pending[url] = request;
            return request;
        });
        manager = PhotoDownManager::GetInstance();
        manager->downloadInit();
    }
    void TearDown() override {
        // The fetch and clock hooks capture this fixture, so they are taken out before it is
        // destroyed.
        PhotoDownManager::SetFetch(nullptr);
        Util::ResetForTests();
        engine::io::Folders::Reset();
        engine::Trace::CaptureForTests(false);
    }
    // Throws std::out_of_range when the address was never fetched. done is set last, after status
    // and body, so the request is complete once it reads as finished. The entry stays in pending
    // afterwards.
    void Answer(const std::string& url, std::string body, long status = 200) {
        const auto request = pending.at(url);
        request->status = status;
        request->response = std::move(body);
        request->done = true;
    }
    int Running() const { return static_cast<int>(manager->GetDownloading().size()); }
    // The texture is added first, as the picture is drawn on it. The callback keeps the pointer to
    // results, so the vector must live as long as frames may still deliver; a cached picture is
    // reported before this method returns.
    PhotoDownLoader* Loader(const std::string& url, std::vector<bool>* results) {
        engine::GameObject* object = engine::GameObject::Create("photo");
        object->AddComponent<engine::ui::Texture>();
        auto* loader = object->AddComponent<PhotoDownLoader>();
        loader->init(url);
        loader->LoadImageAndAddList(url, [results](bool ok) { results->push_back(ok); });
        return loader;
    }
    // Downloads one address to the end with that body.
    void Fetch(const std::string& url, const std::string& body) {
        manager->AddListWaitingUrl(url);
        world.RunFrames(1);
        // A file known from the scan is read from disk and causes no fetch. If the address was
        // fetched earlier, its finished request is still in pending and is merely filled again, so
        // gets is the place to see whether a new fetch took place.
        if (pending.contains(url)) Answer(url, body);
        world.RunFrames(2);
    }
    // utimensat takes the access time first and the modification time second; both get the same
    // value. The scan goes by the last read, which a test could not otherwise place 31 days back.
    void SetAccessTime(const fs::path& file, std::int64_t seconds) {
        const struct timespec times[2] = {{static_cast<time_t>(seconds), 0},
                                          {static_cast<time_t>(seconds), 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    }

    testsupport::TempFolder temp{"photo-cache"};
    // A fixed time in seconds, used for the clock and for the file times alike, so an age of
    // exactly 31 days can be tested without drift.
    std::int64_t now = 1710072000;
    engine::World world;
    PhotoDownManager* manager = nullptr;
    std::vector<std::string> gets;
    std::map<std::string, std::shared_ptr<HttpRequest>> pending;
    testsupport::TraceRecord trace;
};

// Slashes, dots, colons and question marks drop out, and so does the character before the last
// slash: "ab.cd/ef" gives "abcef". A last part of 79 characters keeps the shortened front,
// "httpsx" and 79 more; one of 80 loses the front and its own last character. An address without a
// slash gives an empty name.
TEST(PhotoNames, AreBuiltFromTheAddressByTheFilterRule) {
    const std::string letters85(85, 'a');
    // The last letters differ from the rest so that the result shows which end was cut: the name
    // for tail80 ends in c, without the d.
    std::string tail79(78, 'b');
    tail79 += 'c';
    const std::string tail80 = tail79 + "d";
    const struct {
        std::string url;
        std::string name;
    } cases[] = {
        {"xx/ab.cd/ef?g", "xxabcefg"},
        {"https://127.0.0.1:7443/content/photo/10001.png", "https1270017443contentphot10001png"},
        {"h/" + letters85, std::string(80, 'a')},
        {"https://x.y/" + tail79, "httpsx" + tail79},
        {"https://x.y/" + tail80, tail80.substr(0, 79)},
        {"", ""},
        {"no-slash", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PhotoDownManager::GetLcoalSaveName(c.url), c.name) << c.url;
}

// Five addresses in one frame start one a frame, two at most at once; two loaders of one address
// cause one download, and both draw it.
TEST_F(PhotoCacheTest, DownloadsStartOneAFrameTwoAtMostAndOneAddressIsFetchedOnce) {
    for (int i = 0; i < 5; ++i)
        manager->AddListWaitingUrl(Url(i));
    world.RunFrames(1);
    EXPECT_EQ(Running(), 1);
    world.RunFrames(1);
    EXPECT_EQ(Running(), 2);
    world.RunFrames(3);
    EXPECT_EQ(Running(), 2);
    EXPECT_EQ(manager->state(), PhotoDownManager::ManagerState::DowningMax);
    EXPECT_EQ(gets.size(), 2u);
    // Each round finishes the oldest running download and expects the next waiting one to start:
    // answering gets[0] brings the third request, gets[1] the fourth and gets[2] the fifth. The
    // last two are then still running and are answered after the loop.
    for (int started = 2; started < 5; ++started) {
        Answer(gets[static_cast<size_t>(started - 2)], Png(16, 16));
        world.RunFrames(2);
        EXPECT_EQ(gets.size(), static_cast<size_t>(started + 1));
        EXPECT_LE(Running(), 2);
    }

    Answer(gets[3], Png(16, 16));
    Answer(gets[4], Png(16, 16));
    world.RunFrames(2);
    EXPECT_EQ(Running(), 0);

    std::vector<bool> first, second;
    PhotoDownLoader* a = Loader(Url(9), &first);
    PhotoDownLoader* b = Loader(Url(9), &second);
    world.RunFrames(3);
    Answer(Url(9), Png(32, 20));
    world.RunFrames(6);
    EXPECT_EQ(std::count(gets.begin(), gets.end(), Url(9)), 1);
    EXPECT_EQ(first, std::vector<bool>{true});
    EXPECT_EQ(second, std::vector<bool>{true});
    // The texture's name is the address itself, which is also the key under which RuntimePictures
    // holds the picture.
    EXPECT_EQ(a->GetUITexture()->mainTexture(), Url(9));
    EXPECT_EQ(b->GetUITexture()->mainTexture(), Url(9));
    ASSERT_NE(engine::ui::RuntimePictures::Find(Url(9)), nullptr);
    EXPECT_EQ(engine::ui::RuntimePictures::Find(Url(9))->width, 32);
    // Cached: drawn at once.
    std::vector<bool> third;
    Loader(Url(9), &third);
    // No frame has run since the call, so the callback came from within it.
    EXPECT_EQ(third, std::vector<bool>{true});
    const auto done = trace.Events("photo.done");
    ASSERT_FALSE(done.empty());
    EXPECT_EQ(done.back()["width"], 32);
    EXPECT_EQ(done.back()["stored"], true);
}

TEST_F(PhotoCacheTest, DisablingALoaderGivesItsDownloadUpAndEnablingAsksAgain) {
    std::vector<bool> results;
    PhotoDownLoader* loader = Loader(Url(1), &results);
    world.RunFrames(1);
    ASSERT_EQ(Running(), 1);
    // Kept in a local because the second fetch of the same address takes its place in pending.
    const auto first = pending.at(Url(1));
    loader->gameObject()->SetActive(false);
    EXPECT_EQ(Running(), 0);
    EXPECT_TRUE(first->done) << "aborted";
    // Enabling is enough to ask again; the test does not call LoadImageAndAddList a second time.
    loader->gameObject()->SetActive(true);
    world.RunFrames(1);
    EXPECT_EQ(gets.size(), 2u);
    Answer(Url(1), Png(12, 12));
    world.RunFrames(6);
    // A single true: giving the first download up did not report a failure to the callback.
    EXPECT_EQ(results, std::vector<bool>{true});
}

// A loader on a sprite renderer draws the picture as its template's width wide, in the picture's
// proportions, whatever its pixels; the window draws it there.
TEST_F(PhotoCacheTest, ASpritePictureIsAsWideAsItsLoadersWidth) {
    // Height is the loader's width times the picture's height over its width: 80 * 100 / 200 = 40
    // and 120 * 90 / 60 = 180. Pixels per unit is the picture's width over the loader's: 200 / 80
    // = 2.5 for a picture scaled down, 60 / 120 = 0.5 for one scaled up.
    const struct {
        int pixelsWide;
        int pixelsHigh;
        float loadedWidth;
        float height;
    } cases[] = {{200, 100, 80.0f, 40.0f}, {60, 90, 120.0f, 180.0f}, {50, 50, 50.0f, 50.0f}};
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pixelsWide);
        // A fresh address for each case, so the picture is not cached yet and the load call below
        // returns false.
        const std::string url = Url(500 + i++);
        engine::GameObject* object = engine::GameObject::Create("spritePhoto");
        auto* renderer = object->AddComponent<engine::anim::SpriteRenderer>();
        auto* loader = object->AddComponent<PhotoDownLoader>();
        loader->loadedImgWidth = c.loadedWidth;
        std::vector<bool> results;
        loader->init(url);
        EXPECT_FALSE(loader->LoadImageAndAddList(url, [&results](bool ok) { results.push_back(ok); }));
        world.RunFrames(1);
        Answer(url, Png(c.pixelsWide, c.pixelsHigh));
        world.RunFrames(6);
        EXPECT_EQ(results, std::vector<bool>{true});
        EXPECT_EQ(renderer->sprite, url);
        EXPECT_FLOAT_EQ(renderer->size.x, c.loadedWidth);
        EXPECT_FLOAT_EQ(renderer->size.y, c.height);
        EXPECT_FLOAT_EQ(renderer->pixelsPerUnit, static_cast<float>(c.pixelsWide) / c.loadedWidth);

        // Drawn as the whole picture, that many units wide.
        const std::vector<engine::render::DrawCommand> drawn = engine::render::RenderList::Build(object);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].kind, engine::render::DrawKind::Texture);
        EXPECT_EQ(drawn[0].name, url);
        const engine::render::PixelRect expected = engine::render::RenderList::ToPixels(
            engine::ui::Rect::FromCenterSize({0.0f, 0.0f}, {c.loadedWidth, c.height}));
        EXPECT_FLOAT_EQ(drawn[0].rect.w, expected.w);
        EXPECT_FLOAT_EQ(drawn[0].rect.h, expected.h);
        engine::Destroy(object);
    }
}

// Indices 0 to 1000 make 1001 pictures against a limit of 1000, so one has to go, and it is the
// one added first. All entries share one decoded picture, which keeps the test small.
TEST_F(PhotoCacheTest, TheThousandAndFirstPictureEvictsTheFirst) {
    const auto picture =
        std::make_shared<const engine::ui::Picture>(*engine::render::DecodePicture(Png(11, 11)));
    for (int i = 0; i <= 1000; ++i)
        manager->AddPhotoDatabase(Url(i), picture);
    EXPECT_EQ(manager->GetPhotoDatabaseCount(), 1000u);
    EXPECT_FALSE(manager->CheckDataBaseUrlImage(Url(0)));
    EXPECT_TRUE(manager->CheckDataBaseUrlImage(Url(1)));
    EXPECT_TRUE(manager->CheckDataBaseUrlImage(Url(1000)));
    // Eviction takes the picture out of the drawable pictures as well, not just out of the
    // manager's own list.
    EXPECT_EQ(engine::ui::RuntimePictures::Find(Url(0)), nullptr);
}

// Only https pictures (PNG or JPEG) more than 10 pixels wide, at most 2048 a side and 2 MiB, are
// kept; nothing else reaches memory or disk.
TEST_F(PhotoCacheTest, WhatIsNotAFittingPictureIsNeitherKeptNorWritten) {
    // 2049 pixels wide but 11 high, so the body stays far below the size limit and the width is
    // what rules it out.
    const std::string huge = Png(2049, 11);
    // Each case breaks one rule and otherwise looks acceptable: the 404 and the http address come
    // with a fitting picture, and the large body begins with the PNG signature and exceeds 2 MiB
    // by those 8 bytes.
    const struct {
        const char* what;
        std::string url;
        std::string body;
        long status;
    } cases[] = {
        {"10 px wide", Url(1), Png(10, 40), 200},
        {"2049 px wide", Url(2), huge, 200},
        {"not a picture", Url(3), "<html>hello</html>", 200},
        {"above 2 MiB", Url(4), std::string("\x89PNG\r\n\x1a\n", 8) + std::string(2u * 1024u * 1024u, 'x'),
         200},
        {"a 404", Url(5), Png(20, 20), 404},
        {"file:", "file:///etc/passwd", "", 200},
        {"http", "http://cdn.test/photo/7.png", Png(20, 20), 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        manager->AddListWaitingUrl(c.url);
        world.RunFrames(1);
        // The file: and http addresses never get a request, so there is nothing to answer for
        // them.
        if (pending.contains(c.url)) Answer(c.url, c.body, c.status);
        world.RunFrames(2);
        EXPECT_FALSE(manager->CheckDataBaseUrlImage(c.url));
        EXPECT_EQ(Running(), 0);
    }
    EXPECT_EQ(gets.size(), 5u) << "file: and http are never fetched";
    EXPECT_TRUE(fs::is_empty(PhotoDownManager::GetPath()));
}

// The scan deletes a file last read 31 days and an hour ago and keeps one of exactly 31 days.
// A file this run does not know is written again (the server may have reset the cache); a known
// file is read instead of fetched, and deleted when it no longer decodes.
TEST_F(PhotoCacheTest, TheDiskCacheScansOldFilesRewritesUnknownOnesAndDropsDamagedOnes) {
    const fs::path folder = PhotoDownManager::GetPath();
    const std::string name = PhotoDownManager::GetLcoalSaveName(Url(1));
    Fetch(Url(1), Png(20, 20));
    ASSERT_TRUE(fs::exists(folder / name));
    ASSERT_TRUE(engine::io::WriteFileAtomic(folder / "old", Png(20, 20)));
    ASSERT_TRUE(engine::io::WriteFileAtomic(folder / "kept", Png(20, 20)));
    SetAccessTime(folder / "old", now - 31 * 86400 - 3600);
    SetAccessTime(folder / "kept", now - 31 * 86400);
    // SetUp has already run the scan, so this call does nothing: the list stays empty although
    // files lie in the folder.
    manager->downloadInit();
    EXPECT_TRUE(manager->localFileList().empty()) << "the scan runs once a run";

    // After a cache reset the file is unknown: the picture is fetched and written again.
    ASSERT_TRUE(engine::io::WriteFileAtomic(folder / name, "stale"));
    Fetch(Url(1), Png(24, 24));
    EXPECT_EQ(engine::render::ReadPictureSize(*engine::io::ReadFile(folder / name))->width, 24);

    // The next run's scan.
    manager->AllDeletePhoto();
    ASSERT_TRUE(engine::io::WriteFileAtomic(folder / "old", Png(20, 20)));
    ASSERT_TRUE(engine::io::WriteFileAtomic(folder / "kept", Png(20, 20)));
    ASSERT_TRUE(engine::io::WriteFileAtomic(folder / name, Png(24, 24)));
    SetAccessTime(folder / "old", now - 31 * 86400 - 3600);
    SetAccessTime(folder / "kept", now - 31 * 86400);
    SetAccessTime(folder / name, now);
    manager->downloadInit();
    EXPECT_FALSE(fs::exists(folder / "old"));
    EXPECT_TRUE(fs::exists(folder / "kept"));
    // The two are the file kept at exactly 31 days and the one of Url(1); the old file is gone
    // from disk and list.
    EXPECT_EQ(manager->localFileList().size(), 2u);
    EXPECT_EQ(manager->ChangeLocalFileUrl(Url(1)), "file://" + (folder / name).string());

    const size_t before = gets.size();
    // The empty body could never become a picture, so finding one afterwards proves that it came
    // from the disk.
    Fetch(Url(1), "");
    EXPECT_EQ(gets.size(), before) << "a known file is read, not fetched";
    EXPECT_TRUE(manager->CheckDataBaseUrlImage(Url(1)));

    manager->downloadInit();
    ASSERT_TRUE(engine::io::WriteFileAtomic(folder / "kept", "damaged"));
    manager->AllDeletePhoto();
    ASSERT_TRUE(engine::io::WriteFileAtomic(folder / name, "damaged"));
    // The scan lists the damaged file without decoding it. The damage shows when the file is read
    // for its address, and that is when it is deleted.
    manager->downloadInit();
    Fetch(Url(1), "");
    EXPECT_FALSE(manager->CheckDataBaseUrlImage(Url(1)));
    EXPECT_FALSE(fs::exists(folder / name)) << "a damaged file is deleted";
}

}  // namespace
