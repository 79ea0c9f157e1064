// The area scripts and the sequence that runs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "actor/scenery.h"
#include "actor/terrain_map.h"
#include "battle/stage_scripts.h"
#include "battle/stage_seq.h"
#include "enemy/bullet_proc.h"
#include "enemy/burst_proc.h"
#include "enemy/enemy.h"
#include "frame/actor_pools.h"
#include "frame/game_state.h"
#include "frame/proc.h"
#include "player/bgobj_proc.h"
#include "player/effect_proc.h"
#include "test_support.h"
#include "video_support.h"

namespace {

constexpr float F = 999.9f;

class StageSeqTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        UseGeneratedData();
        InitGameState();
        InitScenery();
    }
    void SetUp() override {
        CreateEffectProc();
        CreateBGObjProc();
        GameState& s = State();
        s.loop = 0;
        s.playerCount = 1;
        int kind;
        Vec2 at;
        while (PopSpawnRequest(kind, at)) {
        }
        for (int& q : s.groupQuota) q = 0;
    }
    void TearDown() override {
        ClearSlots();
        State().loop = 0;
        DeleteEffectProc();
        DeleteBGObjProc();
    }
    void ClearSlots() {
        for (Enemy*& e : slots) {
            if (!e) continue;
            e->Discard();
            delete e;
            e = nullptr;
        }
    }
    std::vector<Enemy*> Live() const {
        std::vector<Enemy*> live;
        for (Enemy* e : slots)
            if (e) live.push_back(e);
        return live;
    }
    static int Warnings() {
        int n = 0;
        for (Effect* e = EffectProc::Instance()->Head(); e; e = e->next) n += e->KindNumber() == 45;
        return n;
    }

    Enemy* slots[128] = {};
};

// --- The data -------------------------------------------------------------

// What each area holds, one JSON line of permoka-sim --dump-stages each.
const char* const kSummary[kStageAreaCount] = {
    R"({"area":0,"label":"1-A","records":63,"length":2400,"enemyRecords":53,"groups":19,"conditional":15,"kinds":{"3":18,"4":8,"6":18,"8":9},"bgobjKinds":[1,2,3]})",
    R"({"area":1,"label":"1-B","records":59,"length":2700,"enemyRecords":54,"groups":15,"conditional":11,"kinds":{"10":9,"11":6,"12":8,"13":21,"14":6,"15":4},"bgobjKinds":[3]})",
    R"({"area":2,"label":"1-C","records":65,"length":2500,"enemyRecords":51,"groups":18,"conditional":14,"kinds":{"17":24,"18":9,"19":11,"21":3,"22":4},"bgobjKinds":[1,2,11,12,13,14,15]})",
    R"({"area":3,"label":"2-A","records":61,"length":2500,"enemyRecords":52,"groups":14,"conditional":14,"kinds":{"3":9,"4":8,"6":26,"8":9},"bgobjKinds":[1,2,3]})",
    R"({"area":4,"label":"2-B","records":41,"length":2600,"enemyRecords":36,"groups":13,"conditional":5,"kinds":{"10":6,"11":5,"12":3,"13":10,"14":7,"15":3,"16":2},"bgobjKinds":[3]})",
    R"({"area":5,"label":"2-C","records":55,"length":2700,"enemyRecords":41,"groups":15,"conditional":8,"kinds":{"23":13,"24":3,"25":8,"26":7,"27":8,"28":2},"bgobjKinds":[1,2,11,12,16,17,18]})",
    R"({"area":6,"label":"3-A","records":73,"length":2500,"enemyRecords":64,"groups":17,"conditional":18,"kinds":{"3":9,"4":14,"6":36,"8":5},"bgobjKinds":[1,2,3]})",
    R"({"area":7,"label":"3-B","records":68,"length":2600,"enemyRecords":63,"groups":19,"conditional":0,"kinds":{"10":9,"11":9,"12":11,"13":6,"14":8,"15":12,"16":8},"bgobjKinds":[3]})",
    R"({"area":8,"label":"3-C","records":55,"length":2800,"enemyRecords":41,"groups":18,"conditional":6,"kinds":{"29":5,"30":7,"31":11,"32":4,"33":6,"34":8},"bgobjKinds":[1,2,11,12,19,20,21]})",
    R"({"area":9,"label":"4-A","records":68,"length":2500,"enemyRecords":59,"groups":18,"conditional":8,"kinds":{"3":8,"4":13,"6":13,"7":16,"8":9},"bgobjKinds":[1,2,3]})",
    R"({"area":10,"label":"4-B","records":66,"length":2600,"enemyRecords":60,"groups":17,"conditional":0,"kinds":{"10":13,"11":14,"12":7,"13":5,"14":4,"15":7,"16":10},"bgobjKinds":[3,5]})",
    R"({"area":11,"label":"4-C","records":46,"length":2600,"enemyRecords":31,"groups":17,"conditional":0,"kinds":{"35":3,"36":12,"37":4,"38":4,"39":4,"40":4},"bgobjKinds":[1,2,5,11,12,22,23,24]})",
    R"({"area":12,"label":"5-A","records":71,"length":2200,"enemyRecords":61,"groups":18,"conditional":0,"kinds":{"3":6,"4":10,"6":27,"7":6,"8":9,"9":3},"bgobjKinds":[1,2,3,4]})",
    R"({"area":13,"label":"5-B","records":86,"length":2600,"enemyRecords":79,"groups":19,"conditional":0,"kinds":{"6":3,"10":18,"11":16,"12":8,"13":4,"14":8,"15":13,"16":9},"bgobjKinds":[3,4,5]})",
    R"({"area":14,"label":"5-C","records":62,"length":2600,"enemyRecords":47,"groups":19,"conditional":0,"kinds":{"42":26,"43":9,"45":10,"47":2},"bgobjKinds":[1,2,5,11,12,25,26,27]})",
};

TEST(StageScriptsTest, DumpOfEveryAreaMatchesItsSummary) {
    std::string out;
    ASSERT_EQ(RunCommand(std::string(PERMOKA_SIM_PATH) + " --dump-stages", &out), 0);
    std::istringstream lines(out);
    std::string line;
    int area = 0;
    while (std::getline(lines, line)) {
        ASSERT_LT(area, kStageAreaCount);
        // The summary keys come first, unchanged; the breakdown by thirds follows.
        const std::string summary = kSummary[area];
        EXPECT_EQ(line.substr(0, summary.size() - 1), summary.substr(0, summary.size() - 1)) << "area " << area;
        EXPECT_NE(line.find(",\"thirdEnemies\":["), std::string::npos) << line;
        EXPECT_NE(line.find(",\"thirdHp\":["), std::string::npos) << line;
        ++area;
    }
    EXPECT_EQ(area, kStageAreaCount);
}

// The three numbers of a "key":[a,b,c] array on a dump line.
std::vector<int> Triple(const std::string& line, const std::string& key) {
    std::vector<int> v;
    size_t at = line.find("\"" + key + "\":[");
    if (at == std::string::npos) return v;
    std::istringstream in(line.substr(at + key.size() + 4));
    int n;
    char sep;
    while (v.size() < 3 && in >> n) {
        v.push_back(n);
        in >> sep;
    }
    return v;
}

// The difficulty curve of the designed areas: each ends on its hardest third,
// by hit points sent and by enemies on screen at once with nobody firing.
TEST(StageScriptsTest, EveryDesignedAreaPeaksInItsLastThird) {
    std::string out;
    ASSERT_EQ(RunCommand(std::string(PERMOKA_SIM_PATH) + " --dump-stages --data " + PERMOKA_DATA_DIR, &out), 0);
    std::istringstream lines(out);
    std::string line;
    int area = 0;
    while (std::getline(lines, line)) {
        SCOPED_TRACE(line);
        const std::vector<int> enemies = Triple(line, "thirdEnemies"), hp = Triple(line, "thirdHp"),
                               peak = Triple(line, "peakAlive");
        ASSERT_EQ(enemies.size(), 3u);
        ASSERT_EQ(hp.size(), 3u);
        ASSERT_EQ(peak.size(), 3u);
        const char* records = "\"enemyRecords\":";
        EXPECT_EQ(enemies[0] + enemies[1] + enemies[2], std::stoi(line.substr(line.find(records) + 15)));
        if (area++ == 0) continue;  // "1-A" keeps its first listing
        EXPECT_GT(hp[2], hp[0]);
        EXPECT_GT(peak[2], peak[0]);
        EXPECT_GE(peak[2], peak[1]);
    }
    EXPECT_EQ(area, kStageAreaCount);
}

// The shapes the battle relies on: commands first, the end record last,
// groups numbered from 0 without gaps, no conditional wave in group 0 (it could
// never come), enemies inside the field height, entering from the right until
// "3-C", from inside the field only from there on, from the left edge only
// from "4-C" on.
TEST(StageScriptsTest, EveryScriptKeepsThePatterns) {
    int total = 0;
    for (int area = 0; area < kStageAreaCount; ++area) {
        SCOPED_TRACE(AreaLabel(area));
        const StageRecord* r = StageScript(area);
        const int size = StageScriptSize(area);
        total += size;
        EXPECT_EQ(r[0].time, 0);
        EXPECT_EQ(r[0].type, kRecordCommand);
        EXPECT_TRUE(IsEndRecord(r[size - 1]));
        std::set<int> groups;
        bool inside = false, left = false;
        for (int i = 0; i < size - 1; ++i) {
            EXPECT_FALSE(IsEndRecord(r[i])) << i;
            if (r[i].type != kRecordEnemy) continue;
            groups.insert(r[i].param);
            EXPECT_TRUE(r[i].kind >= 1 && r[i].kind <= 48) << i;
            EXPECT_TRUE(r[i].y >= 0 && r[i].y <= 520) << i;
            EXPECT_LT(r[i].time, r[size - 1].time) << i;
            if (r[i].param == 0) {
                EXPECT_EQ(r[i].flag & kEntryConditional, 0) << i;
            }
            inside |= r[i].x < 799;
            left |= r[i].x < 32;
        }
        EXPECT_EQ(*groups.begin(), 0);
        EXPECT_EQ(*groups.rbegin(), int(groups.size()) - 1);
        EXPECT_EQ(inside, area >= 8);
        EXPECT_EQ(left, area >= 11);
    }
    EXPECT_EQ(total, 939);
    EXPECT_TRUE(IsEndRecord(*StageScript(15)));
    EXPECT_EQ(StageScriptSize(-1), 1);
}

// --- Running a script -----------------------------------------------------

TEST_F(StageSeqTest, SameTimeRecordsRunInStoredOrderAndALateRecordWithThem) {
    // The third record's time is earlier than its predecessor's: it runs with it.
    const StageRecord script[] = {
        {10, 0, 3, 0, 0, 799, 100}, {10, 0, 4, 0, 0, 799, 200}, {5, 0, 6, 0, 0, 799, 300}, {20, 1, 0, -1, 999, F, F},
    };
    StageSeq seq(0, slots, 128);
    seq.LoadScript(script);
    EXPECT_EQ(seq.PrototypeCount(), 3);
    for (int f = 0; f < 10; ++f) seq.Step();
    EXPECT_TRUE(Live().empty());
    seq.Step();
    ASSERT_EQ(Live().size(), 3u);
    const int kinds[] = {3, 4, 6};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(slots[i]->EnemyKind(), kinds[i]);
        EXPECT_FLOAT_EQ(slots[i]->Position().y, 100.0f * (i + 1));
        EXPECT_EQ(slots[i]->group, 0);
    }
    for (int f = 11; f < 20; ++f) seq.Step();
    EXPECT_FALSE(seq.IsFinished());
    seq.Step();
    EXPECT_TRUE(seq.IsFinished());
    EXPECT_EQ(seq.Frame(), 21);
    EXPECT_EQ(seq.AreaLength(), 20);
    seq.Step();
    EXPECT_EQ(seq.Frame(), 21);  // finished: nothing moves any more
}

TEST_F(StageSeqTest, CommandsReachTheGameState) {
    const StageRecord script[] = {
        {0, 1, 1, -1, 999, 100, -75},
        {0, 1, 2, -1, 999, F, 0.7f},
        {0, 1, 3, 56104148, 10, 100, 100},
        {0, 3, 3, -1, 999, 799, 180},
        {900, 1, 0, -1, 999, F, F},
    };
    GameState& s = State();
    FadeBackground(0, 0, 0, 0, true);
    StageSeq seq(0, slots, 128);
    seq.LoadScript(script);
    seq.Step();
    for (int f = 0; f < 60; ++f) StepScenery();
    EXPECT_FLOAT_EQ(s.scrollVelocity.x, 100.0f);
    EXPECT_FLOAT_EQ(s.scrollVelocity.y, -75.0f);
    EXPECT_FLOAT_EQ(s.verticalScale, 0.7f);
    EXPECT_EQ(TheScenery().sky[0].Value(), 56);
    EXPECT_EQ(TheScenery().sky[1].Value(), 104);
    EXPECT_EQ(TheScenery().sky[2].Value(), 148);
    EXPECT_TRUE(BGObjCount() > 0 || BGObjProc::Instance()->SpawnerOf(3).active);
}

TEST_F(StageSeqTest, AConditionalWaveNeedsThePreviousGroupWipedOut) {
    // Group 1's conditional record at frame 5; group 0 (one enemy) is either
    // wiped out before it or not. A skipped record never comes back.
    const StageRecord script[] = {
        {0, 0, 3, 0, 0, 799, 100},
        {5, 0, 4, 1, 1, 799, 200},
        {5, 0, 8, 0, 1, 799, 300},  // conditional in group 0: never
        {50, 1, 0, -1, 999, F, F},
    };
    for (bool wiped : {false, true}) {
        SCOPED_TRACE(wiped ? "wiped out" : "survived");
        ClearSlots();
        StageSeq seq(0, slots, 128);
        seq.LoadScript(script);
        LoadStageTallies(seq);
        EXPECT_EQ(State().groupQuota[0], 2);
        EXPECT_EQ(State().groupQuota[1], 1);
        for (int f = 0; f < 5; ++f) seq.Step();
        if (wiped) State().groupQuota[0] = 0;
        seq.Step();
        State().groupQuota[0] = 0;  // too late for a skipped wave
        for (int f = 6; f < 50; ++f) seq.Step();
        std::vector<int> kinds;
        for (Enemy* e : Live()) kinds.push_back(e->EnemyKind());
        EXPECT_EQ(kinds, wiped ? std::vector<int>({3, 4}) : std::vector<int>({3}));
    }
}

TEST_F(StageSeqTest, LeftEdgeEnemiesAreAnnouncedOnTheFirstLoopOnly) {
    const StageRecord script[] = {
        {150, 0, 36, 0, 0, 16, 300},
        {150, 0, 36, 0, 0, 799, 200},  // from the right: no warning
        {160, 0, 36, 0, 0, 0, 100},
        {200, 1, 0, -1, 999, F, F},
        {250, 0, 36, 0, 0, 16, 400},  // beyond the end record
    };
    for (int loop : {0, 1}) {
        SCOPED_TRACE(loop);
        State().loop = loop;
        RemoveAllEffects();
        UpdateAllProcs();
        ClearSlots();
        StageSeq seq(0, slots, 128);
        seq.LoadScript(script);
        for (int f = 0; f < 50; ++f) seq.Step();
        EXPECT_EQ(Warnings(), 0);
        seq.Step();  // frame 50: 100 before the first left-edge enemy
        const int perWarning = Warnings();
        if (loop == 0) {
            EXPECT_GT(perWarning, 0);
            for (Effect* e = EffectProc::Instance()->Head(); e; e = e->next) {
                if (e->KindNumber() != 45) continue;
                EXPECT_FLOAT_EQ(e->Position().x, 32.0f);
                EXPECT_FLOAT_EQ(e->Position().y, 300.0f);
            }
        }
        while (!seq.IsFinished()) seq.Step();
        EXPECT_EQ(Warnings(), 2 * perWarning);
        if (loop != 0) {
            EXPECT_EQ(Warnings(), 0);
        }
    }
}

// A marked entry is announced where it comes, the "!" kept inside the screen;
// a conditional one keeps its condition beside the mark.
TEST_F(StageSeqTest, MarkedEntriesAreAnnouncedWhereTheyCome) {
    const int announced = kEntryAnnounced, both = kEntryAnnounced | kEntryConditional;
    const StageRecord script[] = {
        {0, 0, 3, 0, 0, 799, 100},
        {120, 0, 13, 1, announced, 799, 460},  // right edge, low: "!" at 768
        {120, 0, 31, 1, announced, 560, 260},  // inside the field: "!" on the spot
        {120, 0, 13, 1, 0, 799, 300},          // unmarked: none
        {130, 0, 13, 2, both, 799, 400},       // comes only if group 1 is wiped out
        {300, 1, 0, -1, 999, F, F},
    };
    EXPECT_TRUE(IsAnnouncedEntry(script[1]));
    EXPECT_FALSE(IsAnnouncedEntry(script[3]));
    EXPECT_FALSE(IsAnnouncedEntry(script[5]));
    RemoveAllEffects();
    UpdateAllProcs();
    StageSeq seq(0, slots, 128);
    seq.LoadScript(script);
    LoadStageTallies(seq);
    for (int f = 0; f <= 20; ++f) seq.Step();  // frame 20: 100 before the marked pair
    std::set<std::pair<int, int>> at;
    for (Effect* e = EffectProc::Instance()->Head(); e; e = e->next)
        if (e->KindNumber() == 45) at.insert({int(e->Position().x), int(e->Position().y)});
    EXPECT_EQ(at, (std::set<std::pair<int, int>>{{768, 460}, {560, 260}}));
    while (!seq.IsFinished()) seq.Step();
    std::vector<int> kinds;
    for (Enemy* e : Live()) kinds.push_back(e->EnemyKind());
    EXPECT_EQ(kinds, std::vector<int>({3, 13, 31, 13}));  // group 1 lived: the conditional one never came
}

TEST_F(StageSeqTest, SpawnTakesTheFirstFreeSlotAndFailsWhenAllAreTaken) {
    StageSeq seq(0, slots, 128);  // "1-A": kinds 3, 4, 6 and 8
    EXPECT_EQ(seq.PrototypeCount(), 4);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(seq.SpawnEnemy(3, Vec2(400, 100), 0));
    slots[1]->Discard();
    delete slots[1];
    slots[1] = nullptr;
    ASSERT_TRUE(seq.SpawnEnemy(4, Vec2(500, 200), 2));
    EXPECT_EQ(slots[1]->EnemyKind(), 4);
    EXPECT_EQ(slots[1]->group, 2);
    EXPECT_FLOAT_EQ(slots[1]->Position().x, 500.0f);
    while (Live().size() < 128) ASSERT_TRUE(seq.SpawnEnemy(8, Vec2(600, 300), 1));
    EXPECT_FALSE(seq.SpawnEnemy(3, Vec2(700, 300), 0));
    EXPECT_EQ(Live().size(), 128u);

    // A kind the script lacks gets a prototype of its own, reused after.
    ClearSlots();
    ASSERT_TRUE(seq.SpawnEnemy(20, Vec2(300, 300), -1));
    ASSERT_TRUE(seq.SpawnEnemy(20, Vec2(310, 300), -1));
    EXPECT_EQ(slots[0]->EnemyKind(), 20);
    EXPECT_EQ(seq.PrototypeCount(), 5);
    // A restart drops it; the copy keeps working on the shared motion data.
    seq.Restart();
    EXPECT_EQ(seq.PrototypeCount(), 4);
    slots[0]->Update();
    EXPECT_EQ(slots[0]->EnemyKind(), 20);
}

TEST_F(StageSeqTest, SpawnRequestsAreDrainedWithoutAGroupButNotOnTheLastFrame) {
    const StageRecord script[] = {{1, 1, 0, -1, 999, F, F}};
    StageSeq seq(0, slots, 128);
    seq.LoadScript(script);
    PushSpawnRequest(20, Vec2(300, 100));
    PushSpawnRequest(41, Vec2(310, 200));
    seq.Step();
    ASSERT_EQ(Live().size(), 2u);
    EXPECT_EQ(slots[0]->EnemyKind(), 20);
    EXPECT_EQ(slots[1]->EnemyKind(), 41);
    EXPECT_FLOAT_EQ(slots[1]->Position().y, 200.0f);
    EXPECT_EQ(slots[0]->group, -1);
    EXPECT_EQ(slots[1]->group, -1);

    // The end record's frame leaves the queue for the battle to clear.
    PushSpawnRequest(20, Vec2(320, 100));
    seq.Step();
    EXPECT_TRUE(seq.IsFinished());
    EXPECT_EQ(Live().size(), 2u);
    int kind = 0;
    Vec2 at;
    EXPECT_TRUE(PopSpawnRequest(kind, at));
    EXPECT_EQ(kind, 20);
}

TEST_F(StageSeqTest, AdvanceAndRestartLoadTheNextAreaAfresh) {
    State().effectsFollowScroll = false;
    StageSeq seq(0, slots, 128);
    for (int f = 0; f < 200; ++f) seq.Step();
    seq.Advance();  // "1-B"
    EXPECT_EQ(seq.Area(), 1);
    EXPECT_EQ(seq.Frame(), 0);
    EXPECT_EQ(seq.PrototypeCount(), 6);
    EXPECT_EQ(seq.AreaLength(), 2700);
    EXPECT_TRUE(State().effectsFollowScroll);
    int sum = 0;
    for (int g = 0; g < kGroupCount; ++g) sum += seq.GroupSize(g);
    EXPECT_EQ(sum, 54);
    LoadStageTallies(seq);
    EXPECT_EQ(State().currentArea, 1);
    EXPECT_EQ(State().groupQuota[0], seq.GroupSize(0));

    seq.SetArea(0);  // the wrap from "5-C"
    seq.Restart();
    EXPECT_FALSE(State().effectsFollowScroll);
    EXPECT_EQ(seq.AreaLength(), 2400);
    EXPECT_EQ(seq.GroupSize(18), 3);
}

}  // namespace

namespace {

// --- Room to react to every entry ------------------------------------------

// Frames a player needs between an enemy coming into view and its reaching the
// spot where the player stands: see it, then walk or jump clear.
constexpr int kReactFrames = 45;
// The widest player: box 48 x 48, hit radius 24, centre 497 on the ground.
constexpr float kPlayerReach = 24.0f;
constexpr float kPlayerHalf = 24.0f;
constexpr float kGroundCentre = 497.0f;

// Distance from p to the nearest centre a standing player can have: on the
// ground anywhere across the field, or on a placed platform top.
float DistanceToStanding(Vec2 p) {
    auto toSegment = [&](float x0, float x1, float y) {
        const float dx = p.x < x0 ? x0 - p.x : p.x > x1 ? p.x - x1 : 0.0f;
        const float dy = p.y - y;
        return std::sqrt(dx * dx + dy * dy);
    };
    const float left = kPlayerHalf, right = 800.0f - kPlayerHalf;
    float best = toSegment(left, right, kGroundCentre);
    const TerrainMap* map = State().terrainMap;
    if (!map) return best;
    for (int row = 1; row < kMapRows; ++row)
        for (int c = 0; c < kMapColumns; ++c) {
            if (!map->Placed(row, c) || !IsSolidTile(map->Tile(row, c))) continue;
            const float x0 = std::max(left, float(c * kTileSize)), x1 = std::min(right, float(c * kTileSize + 31));
            if (x0 <= x1) best = std::min(best, toSegment(x0, x1, float(row * kTileSize) - kPlayerHalf));
        }
    return best;
}

struct Entry {
    int area;
    int record;
    int frames;  // from appearing to within reach of a standing player; -1 never
};

class EntryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        UseGeneratedData();
        InitGameState();
        InitScenery();
    }
    void SetUp() override { CreateActorPools(); }
    void TearDown() override {
        RemoveAllBullets();
        RemoveAllBursts();
        RemoveAllEffects();
        RemoveAllBGObjs();
        DeleteActorPools();
        State().loop = 0;
    }

    // Runs the area with a player standing at x (the aiming enemies go for
    // it), nobody firing, every wave coming; per enemy record the frames
    // from its spawn to its first reaching a standing position.
    static void Measure(int area, float playerX, std::vector<int>& frames) {
        GameState& s = State();
        s.loop = 0;
        s.playerCount = 1;
        s.playerPosition[0] = Vec2(playerX, kGroundCentre);
        // The world's platforms all in place, as they stand through most areas.
        LoadMap(area / 3);
        for (int i = 0; i < 300; ++i) s.terrainMap->UpdateMap();
        const StageRecord* script = StageScript(area);
        const int size = StageScriptSize(area);
        std::vector<int> reach(size, -1);
        std::vector<bool> matched(size, false);
        Enemy* slots[128] = {};
        int record[128], born[128];
        {
            StageSeq seq(area, slots, 128);
            LoadStageTallies(seq);
            while (!seq.IsFinished()) {
                for (int& q : s.groupQuota) q = 0;
                Enemy* before[128];
                std::copy(std::begin(slots), std::end(slots), before);
                const int now = seq.Frame();
                seq.Step();
                StepScenery();
                for (int i = 0; i < 128; ++i) {
                    if (!slots[i] || slots[i] == before[i]) continue;
                    record[i] = -1;
                    born[i] = now;
                    for (int r = 0; r < size && slots[i]->group >= 0; ++r) {
                        const StageRecord& sr = script[r];
                        if (matched[r] || sr.type != kRecordEnemy || sr.time > now || sr.kind != slots[i]->EnemyKind() ||
                            sr.param != slots[i]->group || slots[i]->Position() != Vec2(sr.x, sr.y))
                            continue;
                        matched[r] = true;
                        record[i] = r;
                        break;
                    }
                }
                for (int i = 0; i < 128; ++i) {
                    Enemy*& e = slots[i];
                    if (!e) continue;
                    if (e->IsRemoveRequested()) {
                        e->Discard();
                        delete e;
                        e = nullptr;
                        continue;
                    }
                    e->Update();
                    const int r = record[i];
                    if (r < 0 || reach[r] >= 0 || !e->IsTouchable()) continue;
                    if (DistanceToStanding(e->Position()) <= float(e->HitRadius()) + kPlayerReach)
                        reach[r] = now - born[i] + 1;
                }
            }
            for (Enemy*& e : slots) {
                if (!e) continue;
                e->Discard();
                delete e;
                e = nullptr;
            }
            int kind;
            Vec2 at;
            while (PopSpawnRequest(kind, at)) {
            }
        }
        RemoveAllBullets();
        RemoveAllBursts();
        frames = reach;
    }
};

// In every area after "1-A", an enemy that can reach a standing player sooner
// than a player can react is announced ahead; all others leave the room.
TEST_F(EntryTest, NoEnemyEntersOntoAStandingPlayerUnannounced) {
    std::vector<Entry> tooSoon;
    int measured = 0;
    for (int area = 1; area < kStageAreaCount; ++area) {
        std::vector<int> soonest;
        for (float x : {kPlayerHalf, 400.0f, 800.0f - kPlayerHalf}) {
            std::vector<int> f;
            Measure(area, x, f);
            if (soonest.empty()) soonest.assign(f.size(), -1);
            for (size_t r = 0; r < f.size(); ++r)
                if (f[r] >= 0 && (soonest[r] < 0 || f[r] < soonest[r])) soonest[r] = f[r];
        }
        const StageRecord* script = StageScript(area);
        for (int r = 0; r < int(soonest.size()); ++r) {
            if (script[r].type != kRecordEnemy) continue;
            ++measured;
            if (soonest[r] >= 0 && soonest[r] < kReactFrames && !IsAnnouncedEntry(script[r]))
                tooSoon.push_back({area, r, soonest[r]});
        }
    }
    EXPECT_GT(measured, 700);
    for (const Entry& e : tooSoon) {
        const StageRecord& r = StageScript(e.area)[e.record];
        ADD_FAILURE() << AreaLabel(e.area) << " record " << e.record << " (frame " << r.time << ", kind " << r.kind
                      << " at " << r.x << "," << r.y << "): " << e.frames << " frames to a standing player";
    }
}

}  // namespace
