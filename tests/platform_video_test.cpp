// The picture's fast paths against the plain way of drawing: the canvas's
// runs, the put-off clear and lent memory, whole frames of the game, and the
// scaler that shows the canvas in a window of another size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "frame/main_loop.h"
#include "platform/bmp_file.h"
#include "platform/canvas.h"
#include "platform/draw_queue.h"
#include "platform/error_report.h"
#include "platform/keyboard.h"
#include "platform/nearest_scaler.h"
#include "platform/video.h"
#include "test_support.h"

namespace {

struct Picture {
    std::vector<uint32_t> argb;
    int width = 0, height = 0;
    Canvas::Runs runs;
    Canvas::Source Source(int x = 0, int y = 0, int w = -1, int h = -1) const {
        Canvas::Source s;
        s.pixels = argb.data();
        s.pitch = width;
        s.x = x;
        s.y = y;
        s.width = w < 0 ? width : w;
        s.height = h < 0 ? height : h;
        s.runs = &runs;
        return s;
    }
};

// Clear, solid and half-covered pixels in stretches of every length, and rows
// that are all one kind.
Picture Sprite(int width, int height) {
    Picture p;
    p.width = width;
    p.height = height;
    p.argb.resize(static_cast<size_t>(width) * height);
    uint32_t seed = 12345;
    for (int y = 0; y < height; ++y) {
        int x = 0;
        while (x < width) {
            seed = seed * 1103515245u + 12345u;
            int length = 1 + static_cast<int>((seed >> 16) % 9);
            uint32_t kind = (seed >> 8) % 3;
            if (y == 1) kind = 0;  // a clear row
            if (y == 2) kind = 1;  // a solid row
            for (int i = 0; i < length && x < width; ++i, ++x) {
                uint32_t rgb = (static_cast<uint32_t>(x) * 37u + static_cast<uint32_t>(y) * 101u) & 0xFFFFFFu;
                uint32_t alpha = kind == 0 ? 0u : (kind == 1 ? 255u : 1u + (rgb % 254u));
                p.argb[static_cast<size_t>(y) * width + x] = kind == 0 ? 0u : (alpha << 24) | rgb;
            }
        }
    }
    p.runs.Build(p.argb.data(), width, height);
    return p;
}

Picture Solid(int width, int height, uint32_t rgb) {
    Picture p;
    p.width = width;
    p.height = height;
    p.argb.assign(static_cast<size_t>(width) * height, 0xFF000000u | rgb);
    p.runs.Build(p.argb.data(), width, height);
    return p;
}

std::vector<uint32_t> Contents(Canvas& canvas) {
    std::vector<uint32_t> out;
    for (int y = 0; y < Canvas::kHeight; ++y) out.insert(out.end(), canvas.Row(y), canvas.Row(y) + Canvas::kWidth);
    return out;
}

// Runs the same drawing plainly and through the fast paths; both canvases must agree.
template <typename F>
void ExpectSameAsPlain(F draw, const char* what) {
    Canvas plain, fast;
    Canvas::SetPlainDrawing(true);
    draw(plain);
    Canvas::SetPlainDrawing(false);
    draw(fast);
    EXPECT_EQ(Contents(plain) == Contents(fast), true) << what;
}

TEST(CanvasDrawing, RunsDrawExactlyWhatPixelByPixelDrawingDoes) {
    Picture sprite = Sprite(40, 30);
    struct Place {
        int x, y;
    } places[] = {{100, 100}, {-10, -5}, {780, 590}, {-39, 300}, {400, -29}, {799, 0}, {0, 599}};
    for (bool mirrored : {false, true})
        for (int alpha : {255, 128, 1})
            for (const Place& at : places) {
                std::string what = "at " + std::to_string(at.x) + "," + std::to_string(at.y) + " alpha " +
                                   std::to_string(alpha) + (mirrored ? " mirrored" : "");
                ExpectSameAsPlain(
                    [&](Canvas& c) {
                        c.Fill(0x203040);
                        c.Blit(sprite.Source(), at.x, at.y, mirrored, alpha);
                        c.Blit(sprite.Source(5, 3, 30, 20), at.x + 7, at.y + 4, mirrored, alpha);  // a cut-out
                    },
                    what.c_str());
            }
    // A row longer than one run can describe.
    Picture wide = Solid(17000, 2, 0x445566);
    wide.argb[16500] = 0;
    wide.runs.Build(wide.argb.data(), wide.width, wide.height);
    ExpectSameAsPlain([&](Canvas& c) { c.Blit(wide.Source(), -16000, 10, false, 255); }, "a very wide picture");
}

TEST(CanvasDrawing, TheClearIsSkippedOnlyUnderASolidPictureOverEverything) {
    Picture background = Solid(800, 600, 0x112233);
    Picture holed = Solid(800, 600, 0x112233);
    holed.argb[10 * 800 + 10] = 0;
    holed.runs.Build(holed.argb.data(), 800, 600);
    Picture bigger = Solid(900, 700, 0x556677);
    ExpectSameAsPlain([&](Canvas& c) { c.Fill(0xFF0000); c.Blit(background.Source(), 0, 0, false, 255); }, "covered");
    ExpectSameAsPlain([&](Canvas& c) { c.Fill(0xFF0000); c.Blit(bigger.Source(), -50, -50, true, 255); }, "larger");
    ExpectSameAsPlain([&](Canvas& c) { c.Fill(0xFF0000); c.Blit(background.Source(), 1, 0, false, 255); }, "moved");
    ExpectSameAsPlain([&](Canvas& c) { c.Fill(0xFF0000); c.Blit(background.Source(), 0, 0, false, 200); }, "faded");

    Canvas canvas;
    canvas.Fill(0xFF0000);
    canvas.Blit(holed.Source(), 0, 0, false, 255);
    EXPECT_EQ(canvas.Pixel(10, 10), 0xFFFF0000u);  // the hole shows the clear colour
    canvas.Fill(0x00FF00);
    EXPECT_EQ(canvas.Pixel(400, 300), 0xFF00FF00u);  // nothing drawn: still cleared
}

TEST(CanvasDrawing, LentMemoryGetsThePictureAndNothingBesideIt) {
    Picture sprite = Sprite(40, 30);
    constexpr int kStride = 1024;
    std::vector<uint32_t> lent(static_cast<size_t>(kStride) * Canvas::kHeight, 0xDEADBEEFu);
    Canvas own, borrowed;
    borrowed.Target(lent.data(), kStride);
    for (Canvas* c : {&own, &borrowed}) {
        c->Fill(0x101010);
        c->Blit(sprite.Source(), 780, 20, false, 255);
        c->BlitRotated(sprite.Source(), 790.0f, 300.0f, 2.0f, 0.5f, true, 255);
    }
    bool same = true, untouched = true;
    for (int y = 0; y < Canvas::kHeight; ++y) {
        same = same && std::memcmp(own.Row(y), &lent[static_cast<size_t>(y) * kStride], Canvas::kWidth * 4) == 0;
        for (int x = Canvas::kWidth; x < kStride; ++x) untouched = untouched && lent[y * kStride + x] == 0xDEADBEEFu;
    }
    EXPECT_TRUE(same);
    EXPECT_TRUE(untouched);
    borrowed.Target(nullptr, 0);
    EXPECT_TRUE(borrowed.OnOwnBuffer());
}

// The game itself, headless, from the title into a battle. At some frames the
// frame's queue is drawn again, once through the fast paths and once plainly:
// the two pictures must be the same pixel for pixel.
std::vector<uint32_t> Picture() {
    std::vector<uint32_t> picture;
    picture.reserve(static_cast<size_t>(Video::kCanvasWidth) * Video::kCanvasHeight);
    for (int y = 0; y < Video::kCanvasHeight; ++y)
        for (int x = 0; x < Video::kCanvasWidth; ++x) picture.push_back(Video::CanvasPixel(x, y));
    return picture;
}

class FrameTaker : public LoopDriver {
public:
    bool Paced() const override { return false; }
    void BeforeSampling(int frame) override {
        std::memset(keys, 0, sizeof keys);
        if (frame == 60 || frame == 90) keys[Keyboard::kC] = 1;  // confirm twice: one player, a battle
    }
    void AfterFrame(int frame, const FrameCost&, bool) override {
        for (int at : {30, 100, 200, 450, 700})
            if (frame == at) {
                std::vector<uint32_t> asShown = Picture();
                ClearScreen();
                FlushDrawQueue();
                fast.push_back(Picture());
                Canvas::SetPlainDrawing(true);
                ClearScreen();
                FlushDrawQueue();
                plain.push_back(Picture());
                Canvas::SetPlainDrawing(false);
                redrawnAlike += asShown == fast.back() ? 1 : 0;
            }
    }
    bool StopAfter(int frame) override { return frame >= 700; }
    uint8_t keys[256] = {};
    std::vector<std::vector<uint32_t>> fast, plain;
    int redrawnAlike = 0;
};

TEST(CanvasDrawing, TheTitleAndABattleLookTheSameDrawnEitherWay) {
    TempDir dir;
    FrameTaker driver;
    Keyboard::SetScripted(driver.keys);
    StartOptions options;
    options.headless = true;
    options.dataDir = PERMOKA_DATA_DIR;
    options.savePath = dir.File("savedata.bin");
    EXPECT_EQ(RunGame(options, driver), 0);
    Keyboard::SetScripted(nullptr);
    ASSERT_EQ(driver.plain.size(), 5u);
    for (size_t i = 0; i < driver.plain.size(); ++i) EXPECT_TRUE(driver.plain[i] == driver.fast[i]) << "frame " << i;
    // The frames show something: the title is not the battle, neither is one flat colour.
    EXPECT_FALSE(driver.plain[1] == driver.plain[3]);
    for (const auto& frame : driver.plain) {
        EXPECT_NE(std::count(frame.begin(), frame.end(), frame[0]), static_cast<long>(frame.size()));
    }
    EXPECT_GE(driver.redrawnAlike, 3);  // drawing a queue again gives the frame as it was shown
}

// A w × h BMP of a picture given as palette indices (row 0 at the top): 8-bit
// with `colors` palette entries, or the same colours written out as 24-bit,
// which SDL decodes.
std::string PictureBmp(int w, int h, const std::vector<uint8_t>& index, const std::vector<uint32_t>& palette,
                       bool truecolour, bool topDown) {
    const int bits = truecolour ? 24 : 8;
    const size_t stride = (static_cast<size_t>(w) * bits / 8 + 3) & ~size_t(3);
    const size_t paletteBytes = truecolour ? 0 : palette.size() * 4;
    std::string f(54 + paletteBytes + stride * h, '\0');
    auto put = [&](size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) f[at + i] = static_cast<char>(v >> (8 * i));
    };
    f[0] = 'B';
    f[1] = 'M';
    put(2, static_cast<uint32_t>(f.size()), 4);
    put(10, static_cast<uint32_t>(54 + paletteBytes), 4);
    put(14, 40, 4);
    put(18, static_cast<uint32_t>(w), 4);
    put(22, static_cast<uint32_t>(topDown ? -h : h), 4);
    put(26, 1, 2);
    put(28, static_cast<uint32_t>(bits), 2);
    put(46, truecolour ? 0 : static_cast<uint32_t>(palette.size()), 4);
    for (size_t i = 0; !truecolour && i < palette.size(); ++i) put(54 + i * 4, palette[i], 3);  // blue, green, red
    for (int y = 0; y < h; ++y) {
        size_t row = 54 + paletteBytes + stride * (topDown ? y : h - 1 - y);
        for (int x = 0; x < w; ++x) {
            uint8_t i = index[static_cast<size_t>(y) * w + x];
            if (truecolour) put(row + x * 3, palette[i], 3);
            else f[row + x] = static_cast<char>(i);
        }
    }
    return f;
}

// The game's pictures are kept as their files until first drawn and turned
// into ARGB then; SDL's decoding, the way every other BMP goes, is the reference.
TEST(Pictures, AnEightBitPictureDrawsWhatSdlsDecodingOfItDraws) {
    TempDir dir;
    Video::Options options;
    options.headless = true;
    std::string error;
    ASSERT_TRUE(Video::Open(options, error)) << error;
    // 40 colours; the key (magenta) at entry 0 and again at entry 7: both clear.
    std::vector<uint32_t> palette;
    for (uint32_t i = 0; i < 40; ++i) palette.push_back((i * 0x2F1B07u + 0x10305u) & 0xFFFFFFu);
    palette[0] = palette[7] = 0xFF00FFu;
    const int w = 37, h = 23;  // rows padded in the file
    std::vector<uint8_t> index(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < index.size(); ++i) index[i] = static_cast<uint8_t>((i * 7 + i / w) % 40);
    for (int x = 0; x < w; ++x) index[5 * w + x] = 0;  // a clear row
    for (bool topDown : {false, true}) {
        std::string eight = dir.File("eight.bmp"), reference = dir.File("reference.bmp");
        WriteFile(eight, PictureBmp(w, h, index, palette, false, topDown));
        WriteFile(reference, PictureBmp(w, h, index, palette, true, topDown));
        int a = Video::LoadBmp(eight, true, 0xFF, 0x00, 0xFF);
        int b = Video::LoadBmp(reference, true, 0xFF, 0x00, 0xFF);
        ASSERT_GE(a, 0);
        ASSERT_GE(b, 0);
        int cutA = Video::Derive(3, 4, 20, 12, a), cutB = Video::Derive(3, 4, 20, 12, b);
        auto frame = [&](int image, int cut) {
            Video::Clear(0x20, 0x30, 0x40);
            Video::SetAlpha(255);
            Video::DrawImage(image, 10, 10, false);
            Video::DrawImage(image, 60, 10, true);
            Video::DrawImage(cut, -5, 50, false);
            Video::DrawRotated(image, 150, 60, 1.5f, 0.7f, true);
            Video::SetAlpha(100);
            Video::DrawImage(image, 790, 590, false);
            Video::DrawRotated(cut, 250, 60, 0.8f, -2.0f, false);
            std::vector<uint32_t> pixels;
            for (int y = 0; y < 120; ++y)
                for (int x = 0; x < 800; ++x) pixels.push_back(Video::CanvasPixel(x, y));
            for (int y = 580; y < 600; ++y)
                for (int x = 780; x < 800; ++x) pixels.push_back(Video::CanvasPixel(x, y));
            return pixels;
        };
        std::vector<uint32_t> kept = frame(a, cutA), decoded = frame(b, cutB);
        EXPECT_TRUE(kept == decoded) << (topDown ? "top-down" : "bottom-up");
        EXPECT_NE(std::count(kept.begin(), kept.end(), kept[0]), static_cast<long>(kept.size()));
        Video::Free(a);
        Video::Free(b);
    }
    // Its pixels are read when first drawn: a file changed since it was
    // checked draws nothing and is named once; one the same as it was draws.
    std::string same = dir.File("same.bmp"), changed = dir.File("changed.bmp");
    const int bigW = 64, bigH = 40;  // larger than the start read at loading
    std::vector<uint8_t> bigIndex(static_cast<size_t>(bigW) * bigH);
    for (size_t i = 0; i < bigIndex.size(); ++i) bigIndex[i] = static_cast<uint8_t>(1 + i % 39);
    std::vector<uint32_t> full = palette;
    full.resize(256, 0x808080u);  // a full palette: no pixel can lie past it, the start is enough
    std::string bytes = PictureBmp(bigW, bigH, bigIndex, full, false, false);
    ASSERT_GT(bytes.size(), kBmpStartBytes);
    WriteFile(same, bytes);
    WriteFile(changed, bytes);
    int kept = Video::LoadBmp(same, true, 0xFF, 0x00, 0xFF), gone = Video::LoadBmp(changed, true, 0xFF, 0x00, 0xFF);
    ASSERT_GE(kept, 0);
    ASSERT_GE(gone, 0);
    WriteFile(same, bytes);
    std::string other = bytes;
    other[60] ^= 0x55;  // a palette entry
    WriteFile(changed, other);
    int reported = UnusableFileCount();
    auto shows = [&](int image) {
        Video::Clear(0, 0, 0);
        Video::SetAlpha(255);
        Video::DrawImage(image, 0, 0, false);
        int lit = 0;
        for (int y = 0; y < bigH; ++y)
            for (int x = 0; x < bigW; ++x) lit += Video::CanvasPixel(x, y) != 0;
        return lit;
    };
    EXPECT_GT(shows(kept), 0);
    EXPECT_EQ(shows(gone), 0);
    EXPECT_EQ(shows(gone), 0);
    EXPECT_EQ(UnusableFileCount(), reported + 1);
    Video::Close();
}

TEST(NearestScaler, EachPixelTakesTheSourcePixelUnderItsCentre) {
    NearestScaler scaler;
    scaler.Prepare(800, 600, 800, 600);
    for (int x = 0; x < 800; ++x) ASSERT_EQ(scaler.Columns()[x], x);
    scaler.Prepare(800, 600, 1600, 1200);
    for (int x = 0; x < 1600; ++x) ASSERT_EQ(scaler.Columns()[x], x / 2);
    scaler.Prepare(800, 600, 400, 300);
    for (int y = 0; y < 300; ++y) ASSERT_EQ(scaler.Rows()[y], 2 * y + 1);
    // Full screen at 1024x768: in order, every source column and row used, none more than twice.
    scaler.Prepare(800, 600, 1024, 768);
    for (const std::vector<int>* table : {&scaler.Columns(), &scaler.Rows()}) {
        int source = table == &scaler.Columns() ? 800 : 600;
        std::vector<int> uses(source, 0);
        for (size_t i = 0; i < table->size(); ++i) {
            if (i > 0) {
                ASSERT_LE((*table)[i - 1], (*table)[i]);
            }
            ++uses[(*table)[i]];
        }
        for (int u : uses) EXPECT_TRUE(u == 1 || u == 2);
    }
}

TEST(NearestScaler, ScalesIntoAStridedTargetCopyingRepeatedRows) {
    std::vector<uint32_t> source(800 * 600);
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint32_t>(i);
    // Full-screen sizes (each source column once or twice: the walk along the
    // source), double, more than double and smaller (the table per pixel), and
    // one column more than the source.
    struct Size {
        int width, height;
    } sizes[] = {{1024, 768}, {1280, 960}, {1440, 1080}, {1600, 1200}, {2000, 1500}, {640, 480}, {801, 601}, {800, 600}};
    for (const Size& size : sizes) {
        NearestScaler scaler;
        scaler.Prepare(800, 600, size.width, size.height);
        const int stride = size.width + 37;
        std::vector<uint32_t> target(static_cast<size_t>(stride) * size.height, 0xFFFFFFFFu);
        scaler.Scale(source.data(), 800, target.data(), stride);
        bool right = true;
        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x)
                right = right && target[static_cast<size_t>(y) * stride + x] ==
                                     source[scaler.Rows()[y] * 800 + scaler.Columns()[x]];
            for (int x = size.width; x < stride; ++x) right = right && target[static_cast<size_t>(y) * stride + x] == 0xFFFFFFFFu;
        }
        EXPECT_TRUE(right) << size.width << "x" << size.height;
    }
}

// Full screen scales only the rows that changed since the last frame into
// the window, which still holds that frame: the window must end up exactly as
// if the whole frame had been scaled, and the rows named as written must be
// exactly those whose source row changed.
TEST(NearestScaler, OnlyTheChangedRowsAreScaledAndNamed) {
    std::vector<uint32_t> last(800 * 600);
    for (size_t i = 0; i < last.size(); ++i) last[i] = static_cast<uint32_t>(i * 2654435761u);
    struct Change {
        const char* what;
        std::vector<int> rows;
    };
    std::vector<int> every3, all;
    for (int y = 0; y < 600; y += 3) every3.push_back(y);
    for (int y = 0; y < 600; ++y) all.push_back(y);
    const Change changes[] = {{"nothing", {}},          {"the first row", {0}}, {"the last row", {599}},
                              {"two neighbours", {300, 301}}, {"every third row", every3}, {"every row", all}};
    struct Size {
        int width, height;
    } sizes[] = {{1280, 960}, {1024, 768}, {1600, 1200}, {800, 600}, {640, 480}};
    for (const Size& size : sizes) {
        NearestScaler scaler;
        scaler.Prepare(800, 600, size.width, size.height);
        const int stride = size.width + 16;
        for (const Change& change : changes) {
            std::vector<uint32_t> now = last;
            for (int y : change.rows) now[static_cast<size_t>(y) * 800 + (y * 7) % 800] ^= 0x00FF00FFu;  // one pixel
            std::vector<uint32_t> window(static_cast<size_t>(stride) * size.height, 0), whole = window;
            scaler.Scale(last.data(), 800, window.data(), stride);
            std::vector<NearestScaler::RowRun> written;
            scaler.ScaleChanges(now.data(), last.data(), 800, window.data(), stride, &written);
            scaler.Scale(now.data(), 800, whole.data(), stride);
            EXPECT_TRUE(window == whole) << size.width << "x" << size.height << ", " << change.what;
            std::vector<int> named, expected;
            for (size_t i = 0; i < written.size(); ++i) {
                if (i > 0) {
                    EXPECT_LT(written[i - 1].first + written[i - 1].count, written[i].first) << "runs not joined";
                }
                for (int y = written[i].first; y < written[i].first + written[i].count; ++y) named.push_back(y);
            }
            for (int y = 0; y < size.height; ++y)
                if (std::find(change.rows.begin(), change.rows.end(), scaler.Rows()[y]) != change.rows.end())
                    expected.push_back(y);
            EXPECT_EQ(named, expected) << size.width << "x" << size.height << ", " << change.what;
        }
    }
}

}  // namespace
