// The program's pictures: every one has a name of its own above the control
// and command ids, a file that is there and the size its buttons and
// toolbars are laid out for; no file lies unused.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "platform/Backend.h"
#include "platform/Icons.h"
#include "resources/Pictures.h"

namespace fs = std::filesystem;

namespace {

bool PngSize(const std::string& path, int* w, int* h) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    unsigned char b[24] = {};
    const size_t n = std::fread(b, 1, sizeof b, f);
    std::fclose(f);
    if (n < 24) return false;
    *w = b[16] << 24 | b[17] << 16 | b[18] << 8 | b[19];
    *h = b[20] << 24 | b[21] << 16 | b[22] << 8 | b[23];
    return true;
}

TEST(Pictures, EveryPictureHasANameAboveTheOtherIdsAndAFileOfItsSize) {
    struct Family {
        int first, last, width, height;
    } families[] = {
        {PIC_TOOL_LOAD_EVENT, PIC_TOOL_PREFERENCES, 64, 64},
        {PIC_TOOL_BACK, PIC_TOOL_STANDINGS_DISPLAY, 64, 64},
        {PIC_BUTTON_KEYPAD, PIC_BUTTON_PHOTO, 48, 48},
        {PIC_ATHLETE_STATUS_STRIP, PIC_ATHLETE_STATUS_STRIP, 180, 16},
        {PIC_KEY_0, PIC_KEY_BACK, 40, 40},
        {PIC_KEY_ENTER, PIC_KEY_ENTER, 40, 96},
        {PIC_CHECKIN_OPENING_HEIGHT, PIC_CHECKIN_BOARD, 32, 32},
        {PIC_STATUS_CHECK_IN, PIC_STATUS_DISQUALIFY, 48, 48},
        {PIC_BAR_ADD, PIC_BAR_DELETE, 32, 32},
        {PIC_PROGRAM, PIC_PROGRAM, 48, 48},
        {PIC_QUESTION, PIC_INFORMATION, 32, 32},
    };
    int checked = 0;
    for (const Family& f : families) {
        for (int id = f.first; id <= f.last; ++id) {
            const std::string path = FindIconPath(id);
            ASSERT_FALSE(path.empty()) << "picture " << id << " has no file";
            EXPECT_TRUE(Backend().CanDecodePicture(path)) << path;
            int w = 0, h = 0;
            ASSERT_TRUE(PngSize(path, &w, &h)) << path;
            EXPECT_EQ(w, f.width) << path;
            EXPECT_EQ(h, f.height) << path;
            ++checked;
        }
    }
    // Every registered picture lies above the control and command ids, and
    // every one was checked above or is one of the two large pictures.
    std::set<std::string> used;
    for (int id : KTemplates::IconIds()) {
        EXPECT_GE(id, int(kFirstPictureId)) << "picture " << id << " shares its number with controls or commands";
        used.insert(KTemplates::FindIconFile(id));
    }
    EXPECT_EQ(checked + 2, int(KTemplates::IconIds().size()));  // and the wait and splash pictures
    for (const auto& entry : fs::directory_iterator(TARSION_ICON_SOURCE)) {
        if (entry.path().extension() != ".png") continue;
        EXPECT_TRUE(used.count(entry.path().filename().string())) << entry.path() << " is not a picture of the program";
    }
}

}  // namespace
