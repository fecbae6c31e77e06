// Room photos and the visitor collection through the launcher, headless with
// the GL renderer, with the committed script: a visitor photographed through
// the camera, its marker and the capture frame, then its card in the visitor
// collection and its detail with the dated photo.
#include <gtest/gtest.h>


#include <string>
#include <vector>

#include "support/TempDir.h"
#include "RoomLauncher.h"
#include "engine/base/Geometry.h"

using engine::Color4B;
using engine::Image;
using roomlauncher::launch;
using roomlauncher::readText;
using roomlauncher::scriptInto;

namespace {

Color4B pixelOf(const Image& image, int x, int y) {
    const std::uint8_t* p = &image.getData()[(static_cast<std::size_t>(y) * image.getWidth() + x) * 4];
    return Color4B(p[0], p[1], p[2], 255);
}

bool near(const Color4B& a, const Color4B& b) {
    return std::abs(a.r - b.r) <= 6 && std::abs(a.g - b.g) <= 6 && std::abs(a.b - b.b) <= 6;
}

// A point of the 1136 x 640 layout (origin top left) on the 2400 x 1080
// surface: the layout sits 241 pixels in, 1.6875 pixels a point.
constexpr int onSurfaceX(int x) { return 241 + x * 27 / 16; }
constexpr int onSurfaceY(int y) { return y * 27 / 16; }

// bo sits at the table; the room was checked ten minutes before the clock.
const char* const kSave =
    R"({"diamond":7,"costume_list":["costume.none"],"select_costume":"costume.none","is_new_user":false,)"
    R"("date_reward":["99991231"],"room":{"show_tutorial":0,"gold":40,"weather":"day_sunny.png",)"
    R"("check_time":"20140818115000","bought_room_items":["wall1","floor1","window1","rug1","table1"],)"
    R"("room_status":{"item_location":{"1":"wall1","2":"floor1","3":"window1","4":"table1","5":"rug1"},)"
    R"("visitor_location":{"bo":{"location":"4","itemId":"table1"}},"food":{}},)"
    R"("visit_history":{"bo":{"observed":true,"visit_count":1,"last_visit":"20140818"}}}})";

}  // namespace

class RoomPhotoLauncherTest : public roomlauncher::LauncherTest {};

TEST_F(RoomPhotoLauncherTest, AVisitorIsPhotographedAndItsPhotoShowsDatedInItsDetail) {
    ASSERT_FALSE(scriptInto(dir, "roomphoto.txt").empty());
    dir.write("writable/QVGameProperty.properties", std::string("userdata=s:") + kSave + "\n");
    std::string output;
    const int status =
        launch(dir, "--fixed-step --clock 20140818120000 --frames 900 --script roomphoto.txt", output);
    ASSERT_EQ(status, 0) << output;

    // The photo: bo's, named by the time, at the frame's size.
    std::string photoName;
    for (const std::string& name : namesIn(dir.file("writable/Tumbleroo")))
        if (name.rfind("bo_20140818", 0) == 0 && name.size() == std::string("bo_20140818120000.png").size())
            photoName = name;
    ASSERT_FALSE(photoName.empty()) << output;
    Image photo;
    ASSERT_TRUE(photo.initWithFile(dir.file("writable/Tumbleroo/" + photoName)));
    EXPECT_EQ(photo.getWidth(), 220);
    EXPECT_EQ(photo.getHeight(), 220);
    const std::string webLog = readText(dir.file("writable/QVGameWebLog.jsonl"));
    EXPECT_NE(webLog.find(R"({"name":"agit_take_photo","pairs":[["uid","bo"],)"), std::string::npos) << webLog;

    // The capture frame's band stands on bo (its centre (760, 400)) once the
    // marker is chosen.
    Image markers, frame, detail;
    ASSERT_TRUE(markers.initWithFile(dir.file("roomphoto_markers.png"))) << output;
    ASSERT_TRUE(frame.initWithFile(dir.file("roomphoto_frame.png"))) << output;
    ASSERT_TRUE(detail.initWithFile(dir.file("roomphoto_detail_later.png"))) << output;
    int band = 0;
    for (int dy = -60; dy <= 60; dy += 10) {
        const int x = onSurfaceX(760 - 105), y = onSurfaceY(400 + dy);
        band += !near(pixelOf(markers, x, y), pixelOf(frame, x, y));
    }
    EXPECT_GE(band, 11);

    // The detail: the room lies dimmed behind it, so the photo's own colours
    // show only where the photo is drawn, in the first row of slots.
    const Color4B floor = pixelOf(photo, 10, 110);
    int shown = 0;
    for (int y = onSurfaceY(200); y < onSurfaceY(560); y += 2)
        for (int x = onSurfaceX(100); x < onSurfaceX(400); x += 2) shown += near(pixelOf(detail, x, y), floor);
    EXPECT_GT(shown, 50) << "the photo in its slot";
    int elsewhere = 0;
    for (int y = onSurfaceY(200); y < onSurfaceY(560); y += 2)
        for (int x = onSurfaceX(700); x < onSurfaceX(1000); x += 2) elsewhere += near(pixelOf(detail, x, y), floor);
    EXPECT_EQ(elsewhere, 0) << "the empty slots";
}
