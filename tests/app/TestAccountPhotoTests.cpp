// The desktop test accounts' pictures: the content folder serves "photo/<id>.png" for each, over
// HTTPS from the development server, as pictures the client decodes.

#include <gtest/gtest.h>

#include <string>

#include "engine/render/PictureCodec.h"
#include "tests/support/DevServer.h"

namespace {

TEST(TestAccountPhotos, EachTestAccountsPictureIsServedAsADecodablePng) {
    testsupport::DevServerProcess server(GAME_CONTENT_DIR);
    auto client = server.Client();
    for (const char* id : {"10001", "10002", "10003", "10004", "10005"}) {
        const auto reply = client->Get((std::string("/content/photo/") + id + ".png").c_str());
        ASSERT_TRUE(reply) << id;
        ASSERT_EQ(reply->status, 200) << id;
        const auto picture = engine::render::DecodePicture(reply->body);
        ASSERT_TRUE(picture.has_value()) << id;
        EXPECT_EQ(picture->width, 96) << id;
        EXPECT_EQ(picture->height, 96) << id;
    }
    const auto missing = client->Get("/content/photo/99999.png");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
}

}  // namespace
