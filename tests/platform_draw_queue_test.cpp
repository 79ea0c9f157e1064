// The draw queue, the text queue and the image registry, drawn into the headless canvas.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/data_paths.h"
#include "platform/draw_queue.h"
#include "platform/error_report.h"
#include "platform/image_registry.h"
#include "platform/text_queue.h"
#include "platform/video.h"
#include "test_support.h"

namespace {

// An 8-bit BMP: palette entry 0 is the transparent colour (magenta), 1 red, 2 blue.
// pixel(x, y) gives the palette index of each pixel.
template <typename F>
void WriteBmp(const std::string& path, int w, int h, F pixel) {
    // Rows in a BMP are padded to a multiple of four bytes: the widths 12 and 20 used here stay as
    // they are, while 5 would become 8.
    int stride = (w + 3) & ~3;
    // Zero filling covers the header fields that are not set below, the unused palette entries and
    // any row padding.
    std::vector<uint8_t> f(54 + 256 * 4 + static_cast<size_t>(stride) * h, 0);
    // Stores the lowest n bytes of v, least significant first: 1078 in four bytes becomes 0x36,
    // 0x04, 0, 0.
    auto put = [&](size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) f[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    f[0] = 'B';
    f[1] = 'M';
    put(2, static_cast<uint32_t>(f.size()), 4);
    put(10, 54 + 1024, 4);
    put(14, 40, 4);
    put(18, static_cast<uint32_t>(w), 4);
    // A positive height means that the bottom row is stored first, so the pixel loop below has to
    // turn the picture over.
    put(22, static_cast<uint32_t>(h), 4);
    put(26, 1, 2);
    put(28, 8, 2);
    put(46, 256, 4);
    const uint8_t palette[3][3] = {{255, 0, 255}, {255, 0, 0}, {0, 0, 255}};  // r, g, b
    // Palette entries lie in the file as blue, green, red and a spare byte, hence the swapped
    // indices.
    for (int i = 0; i < 3; ++i) {
        f[54 + i * 4] = palette[i][2];
        f[54 + i * 4 + 1] = palette[i][1];
        f[54 + i * 4 + 2] = palette[i][0];
    }
    // The top row goes last: with h = 12, y = 0 is written to stored row 11.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) f[54 + 1024 + static_cast<size_t>(h - 1 - y) * stride + x] = pixel(x, y);
    WriteFile(path, std::string(f.begin(), f.end()));
}

// The video and its font are opened once for the whole suite, while every test starts with its own
// data directory, an empty registry, empty queues and a black canvas. The drawing tests queue
// requests, flush them and read single pixels back.
class DrawQueueTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(Video::Open(Video::Options{true, false, ""}, error)) << error;
        ASSERT_TRUE(Video::OpenFont(error)) << error;
    }
    static void TearDownTestSuite() { Video::Close(); }
    void SetUp() override {
        data = dir.MakeDataDir();
        SetDataDir(data);
        // The registry remembers pictures by name, and each test writes the same names into a new
        // directory, so handles from the test before must go.
        ResetImageRegistry();
        ClearDrawQueues();
        SetBackgroundColor(0, 0, 0);
        ClearScreen();
        // red: 8x8 solid red with a transparent 2-pixel border; arrow: red left half, blue right half.
        WriteBmp(data + "/img/red.bmp", 12, 12, [](int x, int y) { return (x < 2 || y < 2 || x > 9 || y > 9) ? 0 : 1; });
        // Unlike red.bmp this picture has no transparent pixel, so it covers its full 12x12
        // square.
        WriteBmp(data + "/img/blue.bmp", 12, 12, [](int, int) { return 2; });
        WriteBmp(data + "/img/halves.bmp", 20, 10, [](int x, int) { return x < 10 ? 1 : 2; });
    }

    TempDir dir;
    std::string data;
};

TEST_F(DrawQueueTest, LayersDrawBottomFirstAndSubmissionOrderWithinALayer) {
    int red = LoadImage("red.bmp");
    int blue = LoadImage("blue.bmp");
    RequestDraw(red, 100, 100, 1);
    RequestDraw(blue, 100, 100, 0);    // submitted later, still below
    RequestDraw(blue, 200, 100, 3);
    RequestDraw(red, 200, 100, 3);     // same layer: later on top
    RequestDraw(red, 300, 100, 15);    // the never-drawn default layer
    RequestDraw(red, 300, 100, -1);
    FlushDrawQueue();
    // Offset 5 lies in red's opaque middle (2 to 9), so red wins here by its layer although it was
    // requested first.
    EXPECT_EQ(Video::CanvasPixel(105, 105), 0xFF0000u);
    EXPECT_EQ(Video::CanvasPixel(100, 100), 0x0000FFu);  // red's transparent border shows blue
    EXPECT_EQ(Video::CanvasPixel(205, 105), 0xFF0000u);
    EXPECT_EQ(Video::CanvasPixel(305, 105), 0x000000u);
    // Of the six requests, those for layers 15 and -1 are left out of the sorted list.
    EXPECT_EQ(SortedDrawCount(), 4);
}

TEST_F(DrawQueueTest, The2049thRequestIsDroppedButTextsStillQueue) {
    // A request for image -1 still takes a place, so the queue can be filled without loading a
    // picture.
    for (int i = 0; i < kDrawQueueSize; ++i) RequestDraw(-1, 0, 0, 0);
    int reports = ErrorReportCount();
    RequestDraw(-1, 0, 0, 0);
    EXPECT_EQ(DrawQueueCount(), kDrawQueueSize);
    EXPECT_EQ(ErrorReportCount(), reports + 1);
    // Texts have a queue of their own, so a full draw queue must not turn them away.
    EXPECT_TRUE(QueueText("ok", 0, 0, 255, 0, ColorOf(0), ColorOf(1)));
}

TEST_F(DrawQueueTest, RotationIsAnticlockwiseOnScreen) {
    int halves = LoadImage("halves.bmp");  // red on the left, blue on the right
    // The position is the centre of the picture. The 20x10 image turned by 90 degrees covers y 290
    // to 310, so samples 6 pixels above and below the centre each fall well inside one half.
    RequestDrawRotated(halves, 400, 300, 255, 1.0f, 90.0f, false, 0);
    FlushDrawQueue();
    // A quarter turn anticlockwise puts the right (blue) half on top.
    EXPECT_EQ(Video::CanvasPixel(400, 294), 0x0000FFu);
    EXPECT_EQ(Video::CanvasPixel(400, 306), 0xFF0000u);
}

TEST_F(DrawQueueTest, MirroredAndHalfTransparentDrawing) {
    int halves = LoadImage("halves.bmp");
    RequestDrawEx(halves, 100, 100, 255, true, 0);
    RequestDrawEx(halves, 200, 100, 128, false, 0);
    FlushDrawQueue();
    // Column 2 would be red in the plain picture; mirrored, it shows column 17, which is blue.
    EXPECT_EQ(Video::CanvasPixel(102, 105), 0x0000FFu);
    uint32_t half = Video::CanvasPixel(202, 105);
    // Red 255 at alpha 128 over black gives 255 * 128 / 255 = 128; the margin of 2 allows for
    // rounding in the blend.
    EXPECT_NEAR(static_cast<int>(half >> 16), 128, 2);
}

TEST_F(DrawQueueTest, AnOpaqueTextAfterAHalfTransparentImageIsOpaque) {
    int blue = LoadImage("blue.bmp");
    RequestDrawEx(blue, 0, 0, 100, false, 0);
    // Solid block characters make sure that the sampled pixel lies in filled glyph and not in a
    // gap. The alpha of 100 from the image before must not carry over to them.
    ASSERT_TRUE(QueueText("■■■■", 100, 100, 255, 0, ColorOf(0), ColorOf(0)));
    FlushDrawQueue();
    EXPECT_EQ(Video::CanvasPixel(110, 110), 0xFFFFFFu);
}

// Bold text (the HUD digits): fatter strokes and a wider edge than the same
// text drawn plainly; a reused queue entry is plain again.
TEST_F(DrawQueueTest, BoldTextHasThickerStrokesAndEdge) {
    // Counts exact matches in a box of 65x35 pixels around a text, so blended pixels on glyph
    // borders are left out. The boxes for x0 = 100 and x0 = 300 do not overlap.
    auto count = [](int x0, uint32_t colour) {
        int n = 0;
        for (int y = 95; y < 130; ++y)
            for (int x = x0 - 5; x < x0 + 60; ++x) n += Video::CanvasPixel(x, y) == colour;
        return n;
    };
    // On the fixture's black background the black text edge could not be counted, so the canvas is
    // made blue first.
    SetBackgroundColor(0, 0, 255);
    ClearScreen();
    ASSERT_TRUE(QueueText("1234", 100, 100, 255, 0, 0xFFFFFF, 0x000000));
    ASSERT_TRUE(QueueBoldText("1234", 300, 100, 255, 0, 0xFFFFFF, 0x000000));
    EXPECT_FALSE(QueuedText(0).bold);
    EXPECT_TRUE(QueuedText(1).bold);
    FlushDrawQueue();
    const int plainGlyphs = count(100, 0xFFFFFF), boldGlyphs = count(300, 0xFFFFFF);
    const int plainEdge = count(100, 0x000000), boldEdge = count(300, 0x000000);
    EXPECT_GT(plainGlyphs, 0);
    // Bold must cover more than one and a half times the plain area: 100 plain pixels would need
    // at least 151 bold ones.
    EXPECT_GT(boldGlyphs, plainGlyphs * 3 / 2);
    EXPECT_GT(boldEdge, plainEdge);
    ClearTextQueue();
    ASSERT_TRUE(QueueText("1234", 100, 100, 255, 0, 0xFFFFFF, 0x000000));
    EXPECT_FALSE(QueuedText(0).bold);
}

TEST_F(DrawQueueTest, ImagesAndRectanglesAreLoadedOnceAndFailuresAreRemembered) {
    int loads = ImageFileLoads();
    int first = LoadImage("red.bmp");
    EXPECT_EQ(LoadImage("red.bmp"), first);
    EXPECT_EQ(ImageFileLoads(), loads + 1);
    EXPECT_EQ(LoadImage("missing.bmp"), -1);
    EXPECT_EQ(LoadImage("missing.bmp"), -1);
    // One load for red.bmp and one for the first try at missing.bmp; the repeated calls are
    // answered from memory.
    EXPECT_EQ(ImageFileLoads(), loads + 2);
    int piece = DeriveImage(2, 2, 4, 4, first);
    EXPECT_NE(piece, -1);
    EXPECT_EQ(DeriveImage(2, 2, 4, 4, first), piece);
    // 10 + 8 = 18 goes past the picture's width and height of 12.
    EXPECT_EQ(DeriveImage(10, 10, 8, 8, first), -1);  // leaves its image: draws nothing
    // Taken only now, so that the count covers the unknown handle alone and not the rectangle
    // refused above.
    int reports = ErrorReportCount();
    EXPECT_EQ(DeriveImage(0, 0, 1, 1, 12345), -1);    // not a registered image
    EXPECT_EQ(ErrorReportCount(), reports + 1);
}

TEST_F(DrawQueueTest, ColorKeyComesFromPaletteEntryZero) {
    int r = 0, g = 0, b = 0;
    // The result 0 means success, with the colour handed back through the three references; -1
    // means that the file could not be used.
    EXPECT_EQ(ReadColorKey(data + "/img/red.bmp", r, g, b), 0);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{255, 0, 255}));
    // The signature is right but the 48 bytes end before a 54-byte header would, so checking the
    // first two letters is not enough.
    WriteFile(data + "/img/not.bmp", "BM but not really a bitmap at all, far too short");
    EXPECT_EQ(ReadColorKey(data + "/img/not.bmp", r, g, b), -1);
    EXPECT_EQ(ReadColorKey(data + "/img/none.bmp", r, g, b), -1);
}

TEST(TextQueue, AlignmentPutsTheLeftEdgeWhereItBelongs) {
    // Align 2 centres with integer halving, so widths 101 and 100 both give 400 - 50 = 350. Align
    // 1 ends the text at x: 790 - 57 = 733. Align 0 starts it at x.
    struct Case {
        int x, align, width, left;
    } cases[] = {
        {400, 2, 101, 350}, {400, 2, 100, 350}, {790, 1, 57, 733}, {10, 0, 300, 10},
    };
    for (const Case& c : cases) EXPECT_EQ(TextLeftEdge(c.x, c.align, c.width), c.left) << c.x << " " << c.align;
}

TEST(TextQueue, LengthIsCountedInTheGamesEncodingAnd79BytesFit) {
    EXPECT_EQ(ShiftJisLength("Pause"), 5);
    // Five full-width characters of two bytes each; the same text in UTF-8 takes 15 bytes.
    EXPECT_EQ(ShiftJisLength("ペルモカ！"), 10);
    EXPECT_EQ(ShiftJisLength("ｱｲｳ"), 3);  // half-width katakana take one byte
    ClearTextQueue();
    std::string fits(79, 'a');
    EXPECT_TRUE(QueueText(fits.c_str(), 0, 0, 255, 0, 0, 0));
    EXPECT_FALSE(QueueText((fits + "a").c_str(), 0, 0, 255, 0, 0, 0));
    std::string wide;
    // 39 characters make 78 bytes, so one more "a" just fits and one more "あ" does not. Counted in
    // UTF-8 they would already be 117 bytes.
    for (int i = 0; i < 39; ++i) wide += "あ";
    EXPECT_TRUE(QueueText((wide + "a").c_str(), 0, 0, 255, 0, 0, 0));   // 79 bytes
    EXPECT_FALSE(QueueText((wide + "あ").c_str(), 0, 0, 255, 0, 0, 0));  // 80 bytes
    // The two refused texts took no entry.
    EXPECT_EQ(TextQueueCount(), 2);
}

TEST(TextQueue, The41stTextOfAFrameIsRefused) {
    // These tests have no fixture to empty the queue, and texts left by an earlier test would use
    // up places.
    ClearTextQueue();
    for (int i = 0; i < kTextQueueSize; ++i) ASSERT_TRUE(QueueText("t", 0, 0, 255, 0, 0, 0));
    EXPECT_FALSE(QueueText("t", 0, 0, 255, 0, 0, 0));
    // Colours are packed with red in the highest byte: 20, 150, 250 is 0x1496FA. A number without
    // a colour gives -1.
    EXPECT_EQ(ColorOf(6), (20 << 16) | (150 << 8) | 250);
    EXPECT_EQ(ColorOf(15), -1);
    ClearTextQueue();
}

}  // namespace
