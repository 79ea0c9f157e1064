// The result screen: bonus amounts, the payout frame, the area best and the
// marks on the total and record lines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "actor/scenery.h"
#include "battle/life.h"
#include "battle/result_proc.h"
#include "frame/game_state.h"
#include "frame/proc.h"
#include "platform/sound.h"
#include "platform/text_queue.h"

namespace {

// What one player brings to the result. In the cases below a kill is worth 500 and a chain step
// 3000, while missed removes the no-miss bonus.
struct Tally {
    int kills;
    int chain;
    bool missed;
};

// Processes, game state, sound requests and queued text are all global, so SetUp puts them back to
// a known start. Tests that loop over cases call SetUp again themselves and delete their result at
// the end of each pass.
class ResultTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearProcTable();
        InitGameState();
        InitScenery();
        for (int p = 0; p < kPlayerSlots; ++p) SetScore(p, 0);
        // One known best for every area lets a case land below, on or above it by its kills alone.
        for (uint32_t& best : State().areaBest) best = 40000;
        ClearSeRequests();
        ClearTextQueue();
    }
    void TearDown() override {
        while (ProcHead()) delete ProcHead();
    }
    // Fills both players' tallies even for one player. The default second tally has no miss, so it
    // would earn a no-miss bonus if the player count were ignored.
    void Play(int players, int area, Tally p0, Tally p1 = {0, 0, false}) {
        GameState& s = State();
        s.playerCount = players;
        s.currentArea = area;
        const Tally tallies[2] = {p0, p1};
        for (int p = 0; p < 2; ++p) {
            s.kills[p] = tallies[p].kills;
            s.bestChain[p] = tallies[p].chain;
            s.missed[p] = tallies[p].missed;
        }
    }
    // Runs updates until the result's frame counter reads `frame`.
    static void RunTo(ResultProc* result, int frame) {
        while (result->Frame() < frame) result->Update();
    }
    // Searches everything requested since the last clear, so a sound proves its moment only when
    // an earlier check found it absent.
    static bool SeRequested(int effect) {
        for (int i = 0; i < SeRequestCount(); ++i)
            if (SeRequestAt(i) == effect) return true;
        return false;
    }
    // The edge colour of the number drawn on a line for a player, -1 if none.
    static int NumberEdge(int line, int player) {
        int y = 100 + 20 * line;
        int seen = 0;
        for (int i = 0; i < TextQueueCount(); ++i) {
            const TextObject& t = QueuedText(i);
            // The counter advances only on numbers of the wanted line, so the match relies on
            // player 1's number being queued before player 2's.
            if (t.y == y && t.align == 1 && seen++ == player) return t.edgeColor;
        }
        return -1;
    }
};

// Edge colours as 0xRRGGBB: blue for an unmarked number, yellow for the larger total, orange for a
// new area best.
constexpr int kBlue = 0x1496FA;
constexpr int kYellow = 0xFFFF00;
constexpr int kOrange = 0xFF9632;

TEST_F(ResultTest, BonusesFollowTheAreaAndTheTallies) {
    struct Case {
        int area;
        int loop;
        Tally tally;
        int reached, kills, chain, noMiss, total;
    };
    const Case cases[] = {
        {0, 0, {10, 2, false}, 2000, 5000, 6000, 10000, 23000},
        {0, 0, {10, 2, true}, 2000, 5000, 6000, 0, 13000},  // a miss only clears line 4
        {14, 0, {0, 0, false}, 30000, 0, 0, 150000, 180000},
        {14, 1, {0, 0, false}, 30000, 0, 0, 150000, 180000},  // the loop does not count
        {7, 2, {33, 12, true}, 16000, 16500, 36000, 0, 68500},
    };
    for (const Case& c : cases) {
        Play(1, c.area, c.tally);
        State().loop = c.loop;
        SCOPED_TRACE("area " + std::to_string(c.area) + " loop " + std::to_string(c.loop));
        // Bonus is static and works from the game state, so no result process is needed here.
        EXPECT_EQ(ResultProc::Bonus(0, 1), c.reached);
        EXPECT_EQ(ResultProc::Bonus(0, 2), c.kills);
        EXPECT_EQ(ResultProc::Bonus(0, 3), c.chain);
        EXPECT_EQ(ResultProc::Bonus(0, 4), c.noMiss);
        EXPECT_EQ(ResultProc::Bonus(0, 6), c.total);
        // These lines carry no bonus of their own and must give 0.
        for (int line : {0, 5, 7, 8}) EXPECT_EQ(ResultProc::Bonus(0, line), 0);
    }
}

TEST_F(ResultTest, PaysOnFrame180AndReportsDoneAfter360) {
    Play(1, 0, {10, 2, false});
    // Chosen so that the payout crosses the extra life threshold: 190000 + 23000 = 213000.
    SetScore(0, 190000);
    LifeOf(0).Reset(0);
    ResultProc* result = CreateResult(nullptr);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(SeRequested(34));

    // RunTo stops once the counter reads 180, before the update that handles that frame, so the
    // score is still untouched.
    RunTo(result, 180);
    EXPECT_EQ(State().scores[0], 190000);
    EXPECT_EQ(ResultProc::Total(0), 23000);
    EXPECT_EQ(result->ValueShown(0, 6), 23000);  // counted up by now, not yet paid
    EXPECT_FALSE(SeRequested(35));

    result->Update();  // frame 180
    EXPECT_EQ(State().scores[0], 213000);
    EXPECT_EQ(LifeOf(0).Lives(), 4);  // the bonus crossed 200000
    EXPECT_TRUE(SeRequested(35));
    EXPECT_FALSE(result->Compare());  // one player: nothing to compare

    RunTo(result, 361);
    EXPECT_FALSE(result->Done());
    EXPECT_EQ(State().scores[0], 213000);  // paid once
    result->Update();  // frame 361
    EXPECT_TRUE(result->Done());
    EXPECT_EQ(result->RowX(0), -400);
}

TEST_F(ResultTest, AreaBestTakesOnlyGreaterTotals) {
    struct Case {
        const char* name;
        int players;
        Tally p0, p1;
        uint32_t stored, best;
        bool record;
    };
    // 1-A: 2000 for the area and 10000 without a miss.
    const Case cases[] = {
        {"below", 1, {0, 0, true}, {}, 40000, 40000, false},
        {"equal", 1, {56, 0, false}, {}, 40000, 40000, false},  // 12000 + 28000
        {"above", 1, {58, 0, false}, {}, 40000, 41000, true},
        {"both beat it, second larger", 2, {58, 0, false}, {60, 0, false}, 40000, 42000, true},
        {"both beat it, first larger", 2, {60, 0, false}, {58, 0, false}, 40000, 42000, true},
    };
    // Only a strictly greater total counts. With two players the larger one must be kept whichever
    // slot holds it: 60 kills give 12000 + 30000 = 42000.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Play(c.players, 0, c.p0, c.p1);
        State().areaBest[0] = c.stored;
        ResultProc* result = CreateResult(nullptr);
        // Counter 181 means the update of frame 180, which pays and settles the record, has just
        // run.
        RunTo(result, 181);
        EXPECT_EQ(State().areaBest[0], c.best);
        EXPECT_EQ(result->NewRecord(), c.record);
        // The record must go to the current area's entry and leave the others alone.
        for (int other = 1; other < 18; ++other) EXPECT_EQ(State().areaBest[other], 40000u);
        delete result;
    }
}

TEST_F(ResultTest, MarksTheLargerTotalAndTheNewRecord) {
    struct Case {
        const char* name;
        Tally p0, p1;
        int edge0, edge1, bestEdge;
    };
    // Equal tallies total 17000 each, below the stored 40000, so nothing is marked. In the second
    // case player 1 has 2000 and player 2 has 52000, which is both the larger total and a record.
    const Case cases[] = {
        {"equal totals", {4, 1, false}, {4, 1, false}, kBlue, kBlue, kBlue},
        {"player 2 ahead, new best", {0, 0, true}, {80, 0, false}, kBlue, kYellow, kOrange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Play(2, 0, c.p0, c.p1);
        ResultProc* result = CreateResult(nullptr);
        RunTo(result, 100);
        ClearTextQueue();
        result->Draw();
        EXPECT_EQ(NumberEdge(6, 0), kBlue);  // not marked before the payout
        EXPECT_EQ(NumberEdge(8, 0), kBlue);

        RunTo(result, 200);
        ClearTextQueue();
        result->Draw();
        EXPECT_EQ(NumberEdge(6, 0), c.edge0);
        EXPECT_EQ(NumberEdge(6, 1), c.edge1);
        EXPECT_EQ(NumberEdge(8, 0), c.bestEdge);
        delete result;
    }
}

TEST_F(ResultTest, BestLineShowsTheStoredValueWithoutCountingUp) {
    Play(1, 3, {100, 0, false});  // 8000 + 50000 + 40000 = 98000
    State().areaBest[3] = 50000;
    ResultProc* result = CreateResult(nullptr);
    auto shownBest = [&] {
        ClearTextQueue();
        result->Draw();
        for (int i = 0; i < TextQueueCount(); ++i)
            if (QueuedText(i).y == 260 && QueuedText(i).align == 1) return std::string(QueuedText(i).text);
        return std::string();
    };
    // Well before the payout, the stored best must already appear in full.
    RunTo(result, 90);
    EXPECT_EQ(shownBest(), "50000");
    RunTo(result, 181);
    EXPECT_EQ(shownBest(), "98000");
    delete result;
}

TEST_F(ResultTest, StaysInvisibleWhenKeptPastItsEnd) {
    Play(1, 0, {});
    ResultProc* result = CreateResult(nullptr);
    // Counter 400 is well past the 361 updates after which the result reports done. TearDown
    // deletes it.
    RunTo(result, 400);  // the game ended first and nobody deleted it
    ClearTextQueue();
    result->Draw();
    EXPECT_EQ(TextQueueCount(), 0);
}

}  // namespace
