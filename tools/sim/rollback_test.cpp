/*
 * Runs a headless game through the main loop's step functions and, at regular intervals, detours
 * into guessed input before undoing it. The guesses come from a small generator held outside the
 * snapshot, so restoring the game doesn't rewind it and later windows get fresh flips. Counts and
 * the first mismatch collect in the caller's report, which is printed separately.
 */
#include "rollback_test.h"

#include <cstdint>
#include <cstdio>

#include "frame/simulation_snapshot.h"
#include "platform/player_input.h"

namespace {

// Buttons a peer might guess and get wrong: the held ones with a few flipped,
// never the pause (a guessed pause-quit would be no worse, only rarer in play).
class Predictor {
public:
    uint16_t Next(int player) {
        // Unsigned overflow wraps modulo 2^64, as this generator needs; its low bits repeat
        // soonest, so the flips are taken from bit 40 up.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        uint16_t flips = static_cast<uint16_t>(state >> 40) & (kAnyDirection | kButtonShot | kButtonJump | kButtonAngle);
        // XOR releases a held button as readily as it presses a free one: Shot held with Shot and
        // Jump flipped gives Jump alone.
        return static_cast<uint16_t>((InputOf(player).Held() ^ flips) & ~kButtonPause);
    }

private:
    uint64_t state = 0x9E3779B97F4A7C15ull;
};

}  // namespace

int RunWithRollbackTest(const StartOptions& start, LoopDriver& driver, int every, RollbackReport& report) {
    if (!StartGame(start, driver)) return 1;
    SimulationSnapshot snapshot;
    Predictor predictor;
    int frame = 0;
    while (RunOneFrame(driver)) {
        // Needs every above zero; with 3, windows open after frames 3, 6 and 9.
        if (++frame % every != 0) continue;
        if (!SaveSimulation(snapshot)) {
            ++report.refused;
            continue;
        }
        for (int i = 0; i < every; ++i) {
            ++report.predicted;
            // Stopping early still falls through to the restore, and the stopping frame is already
            // counted.
            if (!RunLogicFrame(predictor.Next(0), predictor.Next(1))) break;
        }
        RestoreSimulation(snapshot);
        ++report.rollbacks;
        if (SimulationChecksum() != snapshot.Checksum() && report.failure.empty())
            report.failure = "the state put back at frame " + std::to_string(snapshot.FrameNumber()) +
                             " is not the one saved (checksums differ)";
    }
    const int status = FinishGame(start);
    // A mismatch turns even a successful finish into status 1.
    return report.failure.empty() ? status : 1;
}

void PrintRollbackReport(const RollbackReport& report, int every) {
    if (!report.failure.empty()) {
        std::fprintf(stderr, "permoka-sim: rollback test: %s\n", report.failure.c_str());
        return;
    }
    std::fprintf(stderr,
                 "permoka-sim: rollback test: %d windows of %d frames predicted and put back (%d frames), "
                 "%d times nothing to save (outside a battle)\n",
                 report.rollbacks, every, report.predicted, report.refused);
}
