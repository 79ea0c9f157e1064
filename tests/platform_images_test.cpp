// Hostile pictures and rectangles: a BMP header that claims too much is
// refused before decoding, and a rectangle is checked against its image
// without any sum that could overflow.
#include <SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <sys/stat.h>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/bmp_file.h"
#include "platform/data_paths.h"
#include "platform/error_report.h"
#include "platform/image_registry.h"
#include "platform/video.h"
#include "test_support.h"

namespace {

// An uncompressed 8-bit BMP of w × h, all palette index 1.
std::vector<uint8_t> Bmp(int32_t w, int32_t h) {
    // The sums are done in 64 bits because the tests pass extreme sizes: negating INT32_MIN would
    // overflow 32 bits.
    int64_t stride = (int64_t(w) + 3) & ~int64_t(3);
    int64_t rows = h < 0 ? -int64_t(h) : h;
    // Only small pictures get all the pixels they claim; others get 16 bytes. A 20000 × 20000
    // header thus sits in a file of 1094 bytes, and the test needs no large allocation.
    int64_t pixels = (w > 0 && w <= 64 && rows <= 64) ? stride * rows : 16;
    std::vector<uint8_t> f(size_t(54 + 1024 + pixels), 1);
    auto put = [&](size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) f[at + i] = uint8_t(v >> (8 * i));
    };
    // The vector was filled with 1 to give every pixel index 1, so the header and palette have to
    // be cleared before their fields are set.
    std::fill(f.begin(), f.begin() + 54 + 1024, 0);
    f[0] = 'B';
    f[1] = 'M';
    put(2, uint32_t(f.size()), 4);
    put(10, 54 + 1024, 4);
    put(14, 40, 4);
    put(18, uint32_t(w), 4);
    // A negative height keeps its two's complement bits, so -3 is stored as 0xFFFFFFFD and reads
    // back as top-down rows.
    put(22, uint32_t(h), 4);
    put(26, 1, 2);
    put(28, 8, 2);
    put(46, 256, 4);
    f[54 + 4 + 2] = 255;  // entry 1 red
    return f;
}

TEST(BmpFile, HeadersThatClaimTooMuchAreRefusedBeforeDecoding) {
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        bool usable;
    } cases[] = {
        {"a small picture", Bmp(5, 3), true},
        {"top-down rows", Bmp(5, -3), true},
        {"height 2147483647", Bmp(4, INT32_MAX), false},
        {"height INT_MIN", Bmp(4, INT32_MIN), false},
        {"20000 × 20000", Bmp(20000, 20000), false},
        {"8192 × 8192: too many pixels", Bmp(8192, 8192), false},
        {"zero width", Bmp(0, 4), false},
        {"negative width", Bmp(-4, 4), false},
        {"rows beyond the end of the file", [] {
             auto f = Bmp(8, 8);
             // The 64 pixel bytes shrink to 54, so the last of the eight rows is incomplete while
             // the header still claims it.
             f.resize(f.size() - 10);
             return f;
         }(), false},
        {"cut inside the header", [] {
             auto f = Bmp(8, 8);
             f.resize(30);
             return f;
         }(), false},
        {"pixels said to start past the end", [] {
             auto f = Bmp(8, 8);
             // The pixel offset becomes 0x7FFFFFFF, the largest signed 32-bit value, so adding a
             // picture size to it in that type would overflow.
             f[10] = f[11] = f[12] = 0xFF;
             f[13] = 0x7F;
             return f;
         }(), false},
        {"not a BMP", std::vector<uint8_t>(100, 'x'), false},
        {"empty", {}, false},
    };
    for (const Case& c : cases) {
        // A new string for each case, so that a reason left by one refusal cannot pass for the
        // next.
        std::string why;
        EXPECT_EQ(CheckBmp(c.file.data(), c.file.size(), why), c.usable) << c.what << ": " << why;
        // A reason is given exactly when the file is refused.
        EXPECT_EQ(why.empty(), c.usable) << c.what;
        // Decoding has to reach the same verdict as the check alone, and a refusal must give a
        // null surface, not a partly filled one.
        SDL_Surface* surface = DecodeBmp(c.file.data(), c.file.size(), why);
        EXPECT_EQ(surface != nullptr, c.usable) << c.what << ": " << why;
        if (surface) SDL_FreeSurface(surface);
    }
}

// The game's own form is read in place, SDL decodes the rest: a file SDL
// refuses is refused either way.
TEST(BmpFile, AnIndexPastThePaletteIsRefusedAsSdlRefusesIt) {
    TempDir dir;
    Video::Options options;
    options.headless = true;
    std::string error;
    ASSERT_TRUE(Video::Open(options, error)) << error;
    struct Case {
        // The number of palette entries the header declares. The file keeps room for 256 in every
        // case, so only this field and the pixel values vary.
        uint32_t colors;
        uint8_t index;  // of every pixel
    } cases[] = {{2, 1}, {1, 1}, {16, 200}, {256, 255}};
    for (const Case& c : cases) {
        std::vector<uint8_t> f = Bmp(8, 4);
        // The count is stored low byte first: 256 becomes 0 and 1. The two higher bytes are
        // already zero.
        f[46] = static_cast<uint8_t>(c.colors);
        f[47] = static_cast<uint8_t>(c.colors >> 8);
        std::fill(f.begin() + 54 + 1024, f.end(), c.index);
        std::string path = dir.File("palette" + std::to_string(c.colors) + ".bmp");
        WriteFile(path, std::string(f.begin(), f.end()));
        std::string why;
        SDL_Surface* sdl = LoadBmpFile(path, why);
        int handle = Video::LoadBmp(path, true, 0, 0, 0);
        // The two loaders are compared with each other, so the test does not fix the outcome for
        // index 1 in a one-colour palette; they only have to agree.
        EXPECT_EQ(handle >= 0, sdl != nullptr) << c.colors << " colours, index " << int(c.index) << ": " << why;
        // Agreement alone would also hold if both accepted everything, so index 200 with 16
        // colours must be refused outright.
        if (c.colors == 16) {
            EXPECT_LT(handle, 0) << "an index far past the palette";
        }
        if (sdl) SDL_FreeSurface(sdl);
    }
    // The registry tests open the video themselves when they find it closed.
    Video::Close();
}

TEST(ImageRegistry, RectanglesAtTheCornersOfTheRangeNeverPassTheBoundsCheck) {
    // An image of 40 × 30.
    struct Case {
        int x, y, w, h;
        bool inside;
    } cases[] = {
        {0, 0, 40, 30, true},
        {39, 29, 1, 1, true},
        {40, 0, 1, 1, false},
        {0, 30, 1, 1, false},
        {0x7FFFFF00, 0, 0x100, 1, false},  // x + w would wrap negative
        {0x7FFFFF00, 0, 0xFF, 1, false},
        {0, 0x7FFFFF00, 1, 0x100, false},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX, false},
        {1, 1, INT_MAX, 1, false},
        {INT_MIN, 0, 10, 10, false},
        {-1, 0, 10, 10, false},
        {0, 0, 0, 10, false},
        {0, 0, 10, INT_MIN, false},
    };
    // The last pixel of the image is (39, 29), so a 1 × 1 rectangle fits there but not at x = 40
    // or y = 30. 0x7FFFFF00 + 0x100 is 0x80000000, negative in 32 bits, and would pass a plain
    // comparison with 40; with 0xFF the sum stays positive and is merely too large.
    for (const Case& c : cases)
        EXPECT_EQ(RectangleInside(c.x, c.y, c.w, c.h, 40, 30), c.inside) << c.x << "," << c.y << " " << c.w << "×" << c.h;

    // Through the registry with a loaded picture: refused, cached, nothing drawn.
    TempDir dir;
    std::string data = dir.MakeDataDir();
    std::vector<uint8_t> f = Bmp(40, 30);
    WriteFile(data + "/img/p.bmp", std::string(f.begin(), f.end()));
    SetDataDir(data);
    std::string error;
    // An earlier test may have left the video open or closed; this way the test runs alone or in
    // any order.
    ASSERT_TRUE(Video::IsOpen() || Video::Open(Video::Options{true, false, ""}, error)) << error;
    ResetImageRegistry();
    int picture = LoadImage("p.bmp");
    ASSERT_GE(picture, 0);
    EXPECT_EQ(DeriveImage(0x7FFFFF00, 0, 0x100, 1, picture), -1);
    // The same refused rectangle again, to show that the remembered answer is also -1.
    EXPECT_EQ(DeriveImage(0x7FFFFF00, 0, 0x100, 1, picture), -1);
    // The refusals leave the picture usable: its last pixel can still be cut out.
    EXPECT_GE(DeriveImage(39, 29, 1, 1, picture), 0);
    // The registry outlives this test but the temporary directory does not, so its pictures are
    // dropped here.
    ResetImageRegistry();
}

TEST(ImageRegistry, APictureThatCannotBeUsedIsNamedOnceAndAFifoNeverHangs) {
    TempDir dir;
    std::string data = dir.MakeDataDir();
    // The file is tiny but claims 400 million pixels, so it has to be refused from its header.
    std::vector<uint8_t> f = Bmp(20000, 20000);
    WriteFile(data + "/img/huge.bmp", std::string(f.begin(), f.end()));
    SetDataDir(data);
    std::string error;
    ASSERT_TRUE(Video::IsOpen() || Video::Open(Video::Options{true, false, ""}, error)) << error;
    ResetImageRegistry();
    int before = UnusableFileCount();
    EXPECT_EQ(LoadImage("huge.bmp"), -1);
    EXPECT_EQ(LoadImage("huge.bmp"), -1);
    EXPECT_EQ(LoadImage("gone.bmp"), -1);
    mkfifo((data + "/img/fifo.bmp").c_str(), 0644);  // nothing writes it: a plain open would hang
    EXPECT_EQ(LoadImage("fifo.bmp"), -1);
    // Three names are counted, huge.bmp, gone.bmp and fifo.bmp; the second request for huge.bmp
    // adds nothing.
    EXPECT_EQ(UnusableFileCount(), before + 3);
    ResetImageRegistry();
}

}  // namespace
