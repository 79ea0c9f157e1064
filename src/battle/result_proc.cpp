/*
 * Runs the bonus table from a single frame counter: the rows slide in one after another while
 * their numbers count up, the bonuses are paid once, and the whole table slides out and fades. The
 * moving numbers are only for show; the payout, the area best and the winner's highlight are
 * computed afresh by Bonus from State(). The area index, kills, chains and misses must therefore
 * stay in place until the table is finished.
 */
#include "battle/result_proc.h"

#include <cstdio>

#include "frame/game_state.h"
#include "platform/sound.h"
#include "platform/sound_names.h"
#include "platform/text_queue.h"

namespace {

constexpr int kFieldWidth = 800;
constexpr int kSlideFrames = 50;
constexpr int kCountFrames = 100;
constexpr int kBestLine = 8;
constexpr int kTotalLine = 6;

constexpr int kWhite = 0xFFFFFF;
constexpr int kEdgeBlue = 0x1496FA;
constexpr int kEdgeYellow = 0xFFFF00;
constexpr int kEdgeOrange = 0xFF9632;

const char* const kSoloLabels[ResultProc::kLines] = {
    "　 ステージクリア！　ほうびがでます", "がんばった分", "追い払った分", "まとめて倒した分", "ミスしてない分", "",
    "トータル", "", "ハイスコア"};
const char* const kPairHeader = "                        PL 1     PL 2";

bool LineHasValue(int line) { return line == 1 || line == 2 || line == 3 || line == 4 || line == 6 || line == 8; }

// The stored best of the area just cleared; null outside the table so a bad
// area index can never write past it.
uint32_t* AreaBestSlot() {
    int a = State().currentArea;
    if (a < 0 || a >= static_cast<int>(sizeof State().areaBest / sizeof State().areaBest[0])) return nullptr;
    return &State().areaBest[a];
}

int PlayersShown() {
    int n = State().playerCount;
    return n < 0 ? 0 : (n > 4 ? 4 : n);
}

}  // namespace

ResultProc::ResultProc(Proc* ownerProc) : Proc(ownerProc, false), owner(ownerProc) {
    for (int i = 0; i < kLines; ++i) {
        rowX[i] = UT::ChaseValue<int>(UT::kEaseOut, kFieldWidth, kFieldWidth, kSlideFrames);
        for (int p = 0; p < PlayersShown(); ++p) value[p][i] = UT::ChaseValue<int>(UT::kEaseLinear, 0, 0, kCountFrames);
    }
    RequestSe(kSeResultIn);
}

int ResultProc::Bonus(int player, int line) {
    const GameState& s = State();
    if (!IsPlayer(player)) return 0;
    int area = s.currentArea + 1;
    switch (line) {
        case 1: return area * 2000;
        case 2: return s.kills[player] * 500;
        case 3: return s.bestChain[player] * 3000;
        case 4: return s.missed[player] ? 0 : area * 10000;
        case 6: return Bonus(player, 1) + Bonus(player, 2) + Bonus(player, 3) + Bonus(player, 4);
        default: return 0;
    }
}

int ResultProc::RowX(int line) const {
    if (line < 0 || line >= kLines) return 0;
    // This method is const, so the value is read from a copy and the running slide is left alone.
    UT::ChaseValue<int> copy = rowX[line];
    return copy.Value();
}

int ResultProc::ValueShown(int player, int line) const {
    if (!IsPlayer(player) || line < 0 || line >= kLines) return 0;
    UT::ChaseValue<int> copy = value[player][line];
    return copy.Value();
}

void ResultProc::Update() {
    const int players = PlayersShown();
    for (int i = 0; i < kLines; ++i) {
        // Stepping comes before the starts below, so a row started in this frame takes its first
        // step in the next Update.
        rowX[i].Step();
        for (int p = 0; p < players; ++p) value[p][i].Step();
    }

    for (int i = 0; i < kLines; ++i) {
        // Row i starts on frame 10 * i, the last one on frame 80. The total starts on frame 60 and
        // counts for 100 frames, which leaves it standing before the payout on frame 180.
        if (frame != 10 * i) continue;
        rowX[i].SetFromTo(rowX[i].Value(), 0);
        for (int p = 0; p < players; ++p) value[p][i].SetFromTo(0, Bonus(p, i));
    }

    if (frame == kPayoutFrame) {
        RequestSe(kSeResult);
        // Runs on one frame only, because frame grows by one per Update; the sum paid is the one
        // Bonus gives now, not the number the row has reached.
        for (int p = 0; p < players; ++p) AddScore(p, Total(p));
        if (players == 2) compare = true;
        if (uint32_t* best = AreaBestSlot()) {
            for (int p = 0; p < players; ++p) {
                int total = Total(p);
                // The test for a positive total comes first, since a negative one would turn into
                // a huge unsigned number. The players are checked in turn against the updated
                // best, so with 40000 stored, totals of 50000 and 45000 leave 50000.
                if (total > 0 && static_cast<uint32_t>(total) > *best) {
                    newRecord = true;
                    *best = static_cast<uint32_t>(total);
                }
            }
        }
    }

    if (frame == kSlideOutFrame) {
        for (int i = 0; i < kLines; ++i) {
            rowX[i].SetType(UT::kEaseIn);
            rowX[i].Setup(0, -kFieldWidth / 2, kSlideFrames);
        }
    }

    // The slide-out set up on frame 310 lasts 50 frames, so done is not set before it has had time
    // to end.
    if (frame > kDoneAfter) done = true;
    ++frame;
}

void ResultProc::Draw() {
    int alpha = 255;
    if (frame < 50) alpha = 5 * frame;
    // Frame 335 gives 130, and frame 361 reaches 0.
    if (frame > kSlideOutFrame) alpha = 255 - 5 * (frame - kSlideOutFrame);
    // Kept past its end when the game is over first: stay invisible.
    if (alpha <= 0) return;

    const int players = PlayersShown();
    const uint32_t* best = AreaBestSlot();
    char number[16];
    for (int i = 0; i < kLines; ++i) {
        int y = 100 + 20 * i;
        int x = rowX[i].Value() + 140;
        const char* label = (i == 0 && players == 2) ? kPairHeader : kSoloLabels[i];
        QueueText(label, x, y, alpha, 0, kWhite, kEdgeBlue);
        if (!LineHasValue(i)) continue;
        if (players == 1) x += 30;
        for (int p = 0; p < players; ++p) {
            int edge = kEdgeBlue;
            // The comparison is strict, so a tie highlights neither player; compare keeps the
            // colour back until the payout.
            if (i == kTotalLine && compare && players == 2 && Total(p) > Total(1 - p)) edge = kEdgeYellow;
            if (i == kBestLine) {
                // The stored best as it stands, never counted up.
                std::snprintf(number, sizeof number, "%u", best ? static_cast<unsigned>(*best) : 0u);
                if (newRecord) edge = kEdgeOrange;
            } else {
                std::snprintf(number, sizeof number, "%d", value[p][i].Value());
            }
            QueueText(number, x + 360 + 120 * p, y, alpha, 1, kWhite, edge);
        }
    }
}

ResultProc* CreateResult(Proc* owner) { return CreateProc<ResultProc>(owner); }
