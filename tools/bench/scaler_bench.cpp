// permoka-scaler-bench: the canvas scaled to full-screen sizes, as the window
// path does every frame, into a buffer laid out like a window's framebuffer
// (wider than the picture). Prints the time of one scaling, in µs.
//
//   permoka-scaler-bench [ROUNDS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/nearest_scaler.h"

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::atoi(argv[1]) : 300;
    if (rounds <= 0) rounds = 300;
    std::vector<uint32_t> canvas(800 * 600);
    for (size_t i = 0; i < canvas.size(); ++i) canvas[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    struct Size {
        int screenWidth, width, height;
    } sizes[] = {{1024, 1024, 768}, {1280, 1280, 960}, {1920, 1440, 1080}};
    for (const Size& size : sizes) {
        NearestScaler scaler;
        scaler.Prepare(800, 600, size.width, size.height);
        std::vector<uint32_t> screen(static_cast<size_t>(size.screenWidth) * (size.height + 64));
        double best = 1e18, sum = 0;
        for (int r = 0; r < rounds; ++r) {
            auto t0 = std::chrono::steady_clock::now();
            scaler.Scale(canvas.data(), 800, screen.data() + 32 * size.screenWidth, size.screenWidth);
            double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
            best = std::min(best, us);
            sum += us;
        }
        std::printf("scale 800x600 to %dx%d (screen %d wide): mean_us=%.1f min_us=%.1f\n", size.width, size.height,
                    size.screenWidth, sum / rounds, best);
    }
    return 0;
}
