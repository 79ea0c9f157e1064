/*
 * Runs programs as child processes and compares pictures of them. Child starts a program with its
 * own environment, directory and log, and stops it at the latest in its destructor. ReadBmp turns
 * a screenshot into an Image, Cells reduces a rectangle of it to 48 mean colours, and
 * MatchingCells counts how many of two such lists agree, so small movements on the screen do not
 * spoil a comparison.
 */
#pragma once
// What the real-window suites share: the game and sim, child processes with
// their own environment, screenshots and their coarse comparison.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

const std::string kGame = PERMOKA_GAME_PATH;
const std::string kSim = PERMOKA_SIM_PATH;
const std::string kData = PERMOKA_DATA_DIR;
constexpr int kScreenW = 1024, kScreenH = 768;

bool Have(const char* tool) { return RunCommand(std::string("command -v ") + tool + " > /dev/null") == 0; }

// A child process with its own environment additions; killed when it goes out of scope.
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& dir,
          const std::string& log) {
        pid = fork();
        if (pid == 0) {
            // putenv keeps the pointer instead of copying. The strings live in the child's copy of
            // env, which stays until execvp replaces the process.
            for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
            // _exit leaves without running the exit handlers or flushing the buffers inherited
            // from the parent.
            if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(127);
            // Both streams go to one log: the first opening empties it and the second appends. A
            // relative log path is resolved inside dir, since chdir has already run.
            if (freopen(log.c_str(), "w", stdout) && freopen(log.c_str(), "a", stderr)) {
            }
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execvp(args[0], args.data());
            _exit(127);
        }
    }
    ~Child() { Stop(); }
    // Also collects the ended child. Setting pid to -1 then keeps a later Stop from signalling a
    // process that has taken over the number. exitStatus stays -1 for a child ended by a signal.
    bool Running() {
        if (pid <= 0) return false;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return false;
        }
        return true;
    }
    void Stop() {
        if (!Running()) return;
        kill(pid, SIGTERM);
        if (!WaitFor(5, [&] { return !Running(); })) {
            // SIGKILL cannot be caught, so the blocking waitpid that follows does return.
            // exitStatus is not set on this path.
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            pid = -1;
        }
    }
    pid_t pid = -1;
    int exitStatus = -1;
};

struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;  // rows top to bottom
    // Gives 0xRRGGBB. There is no range check, so x and y must lie inside the image.
    uint32_t At(int x, int y) const {
        const uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
        return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
};

// The 32-bit BMP the sim writes.
bool ReadBmp(const std::string& path, Image& out) {
    std::string f = ReadFile(path);
    // At least 54 bytes, so the header fields read below, up to offset 29, are present.
    if (f.size() < 54 || f[0] != 'B' || f[1] != 'M') return false;
    // Little-endian. The cast to uint8_t comes first, because a negative char would otherwise
    // spread its sign over the higher bytes.
    auto u32 = [&](size_t at) { return uint32_t(uint8_t(f[at])) | uint32_t(uint8_t(f[at + 1])) << 8 |
                                       uint32_t(uint8_t(f[at + 2])) << 16 | uint32_t(uint8_t(f[at + 3])) << 24; };
    uint32_t offset = u32(10);
    int w = static_cast<int>(u32(18)), h = static_cast<int>(u32(22));
    int bpp = uint8_t(f[28]) | uint8_t(f[29]) << 8;
    // A negative height marks rows stored top to bottom; with a positive one the first row of the
    // file is the bottom of the picture.
    bool topDown = h < 0;
    if (topDown) h = -h;
    if (bpp != 32 || f.size() < offset + size_t(w) * h * 4) return false;
    out.w = w;
    out.h = h;
    out.rgb.resize(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        const char* row = &f[offset + size_t(topDown ? y : h - 1 - y) * w * 4];
        for (int x = 0; x < w; ++x) {
            // The file holds blue, green, red and a fourth byte that is dropped; the image wants
            // red first.
            out.rgb[(size_t(y) * w + x) * 3] = uint8_t(row[x * 4 + 2]);
            out.rgb[(size_t(y) * w + x) * 3 + 1] = uint8_t(row[x * 4 + 1]);
            out.rgb[(size_t(y) * w + x) * 3 + 2] = uint8_t(row[x * 4]);
        }
    }
    return true;
}

struct Rect {
    int x, y, w, h;
};

// Mean colours of an 8 x 6 grid over a rectangle of the image.
std::vector<uint32_t> Cells(const Image& image, Rect r) {
    std::vector<uint32_t> cells;
    for (int cy = 0; cy < 6; ++cy)
        for (int cx = 0; cx < 8; ++cx) {
            uint64_t sum[3] = {0, 0, 0}, n = 0;
            // Multiplying before dividing leaves no gaps between cells: a width of 100 gives
            // 0..12, 12..25, and so on to 100.
            int x0 = r.x + r.w * cx / 8, x1 = r.x + r.w * (cx + 1) / 8;
            int y0 = r.y + r.h * cy / 6, y1 = r.y + r.h * (cy + 1) / 6;
            for (int y = y0; y < y1; y += 2)
                for (int x = x0; x < x1; x += 2) {
                    uint32_t p = image.At(x, y);
                    sum[0] += p >> 16;
                    sum[1] += (p >> 8) & 255;
                    sum[2] += p & 255;
                    ++n;
                }
            // A rectangle smaller than the grid can leave a cell without pixels; it becomes black
            // instead of dividing by zero.
            n = n ? n : 1;
            cells.push_back(uint32_t(sum[0] / n) << 16 | uint32_t(sum[1] / n) << 8 | uint32_t(sum[2] / n));
        }
    return cells;
}

// How many cells agree within a tolerance per channel (animation moves a little).
int MatchingCells(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int n = 0;
    // Stops at the shorter list; the surplus cells count as not matching.
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        bool close = true;
        // All three channels must be within 40: 200 and 240 agree, 200 and 241 do not.
        for (int shift : {16, 8, 0}) close = close && std::abs(int((a[i] >> shift) & 255) - int((b[i] >> shift) & 255)) <= 40;
        n += close ? 1 : 0;
    }
    return n;
}


}  // namespace
