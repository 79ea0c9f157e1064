// Kills, chains and what a removal pays, with small stand-in attackers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "actor/hit_test.h"
#include "enemy/bullet_proc.h"
#include "enemy/burst.h"
#include "enemy/burst_proc.h"
#include "enemy/enemy.h"
#include "enemy/bullet.h"
#include "enemy/enemy_slots.h"
#include "enemy/enemy_watch_proc.h"
#include "frame/game_state.h"
#include "frame/proc.h"
#include "platform/data_paths.h"
#include "platform/sound.h"
#include "platform/video.h"
#include "player/effect.h"
#include "player/effect_proc.h"
#include "player/item.h"
#include "player/item_proc.h"
#include "player/player.h"
#include "video_support.h"

namespace {

// A shot-like attacker whose hit answers the test sets.
class Attacker : public Charactor {
public:
    // Parameters share the names of the fields, so the body assigns through this->; it runs after
    // the in-class defaults and overrides their zeros.
    Attacker(Vec2 at, int owner, int serial) : Charactor("/nonexistent/permoka/attacker.bin", kActorShot) {
        SetPosition(at);
        this->owner = owner;
        this->serial = serial;
    }
    // Being hit changes nothing here, so one attacker can strike several times in a test with
    // exactly the values the test gave it.
    void OnHit(const HitInfo&) override {}
    int HitRadius() const override { return 8; }
    float SpeedSquared() const override { return speedSquared; }
    int HitWeight() const override { return weight; }
    int HitDamage() const override { return damage; }
    int HitOwner() const override { return owner; }
    int HitSerial() const override { return serial; }
    // A victim's chain is its attacker's level plus one, so level 0 makes a direct hit start a
    // chain at 1.
    int ChainLevel() const override { return 0; }

    // Stored squared, as the interface asks: 16 stands for a speed of 4.
    float speedSquared = 16.0f;
    int weight = 1, damage = 1, owner = 0, serial = 0;
};

class ChainTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { UseGeneratedData(); }
    void SetUp() override {
        // A skip returns from SetUp before any pool exists and the test body does not run, but
        // TearDown still does, so its Delete calls then run with nothing created here.
        if (!Video::IsOpen()) GTEST_SKIP() << "no video";
        CreateEffectProc();
        CreateBurstProc();
        CreateItemProc();
        CreateBulletProc();
        // The game state is global and outlives each fixture, so whatever the checks below read is
        // set back to a known start for every test.
        GameState& s = State();
        s.playerCount = 1;
        s.loop = 0;
        s.scores[0] = 0;
        s.kills[0] = 0;
        s.bestChain[0] = 0;
        s.bonusLevel = 0;
        for (int& quota : s.groupQuota) quota = 0;
        s.playerPosition[0] = Vec2(100.0f, 400.0f);
        // Requested() searches this list, so a sound left by an earlier test would make a later
        // check pass wrongly.
        ClearSeRequests();
    }
    void TearDown() override {
        // The slots member is destroyed only after TearDown, so without this the enemies would
        // outlive the pools deleted below. Discarding pays no score and spawns no burst.
        slots.DiscardAll();
        DeleteBulletProc();
        DeleteItemProc();
        DeleteBurstProc();
        DeleteEffectProc();
    }

    // Hit tests and the enemy pass, as the battle runs them, until the slots
    // are empty; returns the passes it took.
    int RunUntilEmpty(int limit = 200) {
        HitInfo scratch;
        for (int pass = 1; pass <= limit; ++pass) {
            // The player list is empty, so no player takes part in these hit tests. They run
            // before Step, which lets a hit start its effect in the same pass.
            slots.RunHitTests(nullptr, 0, scratch);
            slots.Step();
            if (slots.LiveCount() == 0) return pass;
        }
        // Pass counts start at 1, so -1 marks a limit that ran out, and callers only need to check
        // for a result above 0.
        return -1;
    }

    static bool HasEffect(int kind) {
        EffectProc* pool = static_cast<EffectProc*>(EffectProc::Instance());
        // A missing pool counts as not found, because the loop condition tests the pointer before
        // it asks for the count.
        for (int n = 0; pool && n < pool->Count(); ++n)
            if (pool->At(n)->KindNumber() == kind) return true;
        return false;
    }
    static bool Requested(int se) {
        for (int i = 0; i < SeRequestCount(); ++i)
            if (SeRequestAt(i) == se) return true;
        return false;
    }

    // Each test gets its own fixture object, so the slots start out empty every time.
    EnemySlots slots;
};

// The shot stands 20 to the left, so the push is to the right. Its speed is 4 (the root of 16)
// plus weight 1 less the enemy's weight 1, which gives the 4.0 checked below.
TEST_F(ChainTest, AShotKillHasChainOneAndPaysTheScoreOnce) {
    Enemy* enemy = slots.Spawn(1, Vec2(400.0f, 300.0f), -1);
    Attacker shot(Vec2(380.0f, 300.0f), 0, 7);
    HitInfo scratch;
    ASSERT_TRUE(HitTest(&shot, enemy, scratch));
    EXPECT_TRUE(enemy->IsDying());
    EXPECT_FALSE(enemy->HurtsPlayer());
    EXPECT_EQ(enemy->chain, 1);
    EXPECT_EQ(enemy->attacker, 0);
    EXPECT_NEAR(enemy->vel.x, 4.0f, 1e-4f) << "flies away from the blow";
    EXPECT_TRUE(Requested(13)) << "Hit.wav";

    // The total is the enemy's death frames plus two: the spin takes 8 passes, and the other two
    // cover flagging the body and deleting it.
    EXPECT_EQ(RunUntilEmpty(), 8 + 2) << "eight frames of spin, then deleted in the next pass";
    EXPECT_EQ(State().scores[0], 100);
    EXPECT_EQ(State().kills[0], 1);
    EXPECT_EQ(State().bestChain[0], 1);
    EXPECT_EQ(BurstCount(), 1);
    Burst* burst = BurstAt(0);
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->BurstKind(), 2);
    EXPECT_EQ(burst->Chain(), 1);
    EXPECT_FALSE(HasEffect(27)) << "no multiplier label for a chain of one";
}

// Only the first enemy is struck by the shot. The other two stand 40 apart in its path, so they
// can die only through the body flung into them.
TEST_F(ChainTest, AFlungBodyChainsIntoTheNextAndEachCountsOneMore) {
    Enemy* first = slots.Spawn(1, Vec2(400.0f, 300.0f), -1);
    Enemy* second = slots.Spawn(1, Vec2(440.0f, 300.0f), -1);
    Enemy* third = slots.Spawn(1, Vec2(480.0f, 300.0f), -1);
    Attacker shot(Vec2(380.0f, 300.0f), 0, 7);
    HitInfo scratch;
    HitTest(&shot, first, scratch);
    // The loop stops as soon as the third enemy is dying, so its chain is read while it still sits
    // in its slot.
    for (int pass = 0; pass < 30 && !third->IsDying(); ++pass) {
        slots.RunHitTests(nullptr, 0, scratch);
        slots.Step();
    }
    EXPECT_EQ(second->chain, 2);
    EXPECT_EQ(second->attacker, 0) << "credited to the player behind the first blow";
    ASSERT_TRUE(third->IsDying());
    EXPECT_EQ(third->chain, 3);
    ASSERT_GT(RunUntilEmpty(), 0);
    // Every kill pays 100 times its own chain, so the three bodies bring 100 + 200 + 300 = 600,
    // not three times the final chain.
    EXPECT_EQ(State().scores[0], 100 * 1 + 100 * 2 + 100 * 3);
    EXPECT_EQ(State().kills[0], 3);
    EXPECT_EQ(State().bestChain[0], 3);
    // The label kind is 25 plus the chain: 27 for the second body and 28 for the third.
    EXPECT_TRUE(HasEffect(27));
    EXPECT_TRUE(HasEffect(28));
}

TEST_F(ChainTest, LongChainsShowTheLastLabel) {
    Enemy* enemy = slots.Spawn(1, Vec2(400.0f, 300.0f), -1);
    Attacker blow(Vec2(380.0f, 300.0f), 0, 7);
    HitInfo scratch;
    HitTest(&blow, enemy, scratch);
    // Setting the chain by hand after the blow stands in for fifteen bodies in a row. The value is
    // read at removal, so it must be set before the slots run empty.
    enemy->chain = 15;
    ASSERT_GT(RunUntilEmpty(), 0);
    // Labels stop at kind 34, which is 25 + 9, so chain 15 shows the same label as chain 9.
    EXPECT_TRUE(HasEffect(34));
    EXPECT_FALSE(HasEffect(25 + 15)) << "kind 40 is another effect, never a label";
    // The cap concerns the label only: the pay still uses the full chain, 100 * 15.
    EXPECT_EQ(State().scores[0], 1500);
}

TEST_F(ChainTest, AStrikingBurstPassesItsChainOn) {
    Enemy* enemy = slots.Spawn(1, Vec2(400.0f, 300.0f), -1);
    // The 3 is the burst's own chain, so the enemy it kills must get 3 + 1 = 4.
    SpawnBurst(0, 1, Vec2(420.0f, 300.0f), 3, 0.0f);
    HitInfo scratch;
    // Pools update before the hit tests, so a burst that begins to strike in this frame can meet
    // the enemy in the same frame. Ten frames leave room beyond the sixth update.
    for (int frame = 0; frame < 10 && !enemy->IsDying(); ++frame) {
        UpdateAllProcs();  // the pools: the burst strikes in its sixth update
        slots.RunHitTests(nullptr, 0, scratch);
        slots.Step();
    }
    ASSERT_TRUE(enemy->IsDying());
    EXPECT_EQ(enemy->chain, 4);
    EXPECT_EQ(enemy->attacker, 0);
}

// An attack is known by its owner and serial together. The hit points go 6, 5, 5 (repeat), 4, 3, 2
// and stay at 2 for the hit without damage.
TEST_F(ChainTest, OneAttackNeverHitsTwice) {
    Enemy* pod = slots.Spawn(2, Vec2(400.0f, 300.0f), -1);  // 6 hit points
    Attacker shot(Vec2(380.0f, 300.0f), 0, 9);
    HitInfo scratch;
    HitTest(&shot, pod, scratch);
    HitTest(&shot, pod, scratch);
    EXPECT_EQ(pod->hp, 5) << "the same owner and serial again";
    shot.serial = 10;
    HitTest(&shot, pod, scratch);
    EXPECT_EQ(pod->hp, 4) << "a new serial is a new attack";
    // The serial stays at 10, so only the owner differs from the last hit, and that alone makes it
    // a new attack.
    shot.owner = 1;
    HitTest(&shot, pod, scratch);
    EXPECT_EQ(pod->hp, 3) << "another player's attack";
    EXPECT_EQ(pod->attacker, 1);
    shot.owner = kNoPlayer;
    shot.serial = 11;
    // This hit still takes a point, from 3 to 2, but leaves the attacker at 1.
    HitTest(&shot, pod, scratch);
    EXPECT_EQ(pod->attacker, 1) << "an ownerless hit never takes the credit";
    shot.damage = 0;
    // A fresh serial makes sure the hit is refused for its zero damage and not as a repeat.
    shot.serial = 12;
    HitTest(&shot, pod, scratch);
    EXPECT_EQ(pod->hp, 2) << "no damage, no hit";
}

// The expected speeds follow the attacker's speed plus its weight less the enemy's weight, held to
// 1 to 20. With 25 and weight 3, that is 5 + 3 - 1 = 7, or 6 against weight 2. The last two rows
// give 0 + 0 - 2 = -2, raised to 1, and 100 + 9 - 1 = 108, cut to 20.
TEST_F(ChainTest, KnockBackSpeedFollowsMassesAndStaysIn1To20) {
    struct Case {
        const char* name;
        int kind;
        float speedSquared;
        int weight;
        float expected;
    };
    const Case cases[] = {
        {"weight 1", 1, 25.0f, 3, 7.0f},
        {"weight 2 (Volcano) a pixel slower", 29, 25.0f, 3, 6.0f},
        {"weight 2 (FireBomb) a pixel slower", 34, 25.0f, 3, 6.0f},
        {"never slower than 1", 29, 0.0f, 0, 1.0f},
        {"never faster than 20", 1, 10000.0f, 9, 20.0f},
    };
    for (const Case& c : cases) {
        Enemy* enemy = slots.Spawn(c.kind, Vec2(400.0f, 300.0f), -1);
        Attacker shot(Vec2(400.0f, 320.0f), 0, 1);  // from below: flung straight up
        shot.speedSquared = c.speedSquared;
        shot.weight = c.weight;
        HitInfo scratch;
        HitTest(&shot, enemy, scratch);
        EXPECT_NEAR(enemy->vel.Length(), c.expected, 1e-3f) << c.name;
        // The y axis points down, so a blow from below must give a negative y.
        EXPECT_LT(enemy->vel.y, 0.0f) << c.name;
        // Clearing the slots keeps one row's flung body out of the next row.
        slots.DiscardAll();
    }
}

TEST_F(ChainTest, SpinLengthFollowsDeathFrames) {
    struct Case {
        const char* name;
        int kind;
        int passes;  // enemy passes until it is deleted
    };
    const Case cases[] = {
        {"deathFrames 8", 1, 10},
        {"deathFrames 0: flagged in the same frame's update", 6, 2},
    };
    for (const Case& c : cases) {
        Enemy* enemy = slots.Spawn(c.kind, Vec2(400.0f, 300.0f), -1);
        Attacker shot(Vec2(380.0f, 300.0f), 0, 1);
        HitInfo scratch;
        HitTest(&shot, enemy, scratch);
        int passes = 0;
        // No hit tests run here, so only Step drives the count. The limit of 50 turns an enemy
        // that is never deleted into a failed check instead of an endless loop.
        while (slots.LiveCount() > 0 && passes < 50) {
            slots.Step();
            ++passes;
        }
        EXPECT_EQ(passes, c.passes) << c.name;
    }
}

// A FireBomb bursting on the ground: the update after its DieNow flags it,
// whatever its 10 frames of spin, and nobody is credited.
TEST_F(ChainTest, DieNowEndsTheSpinInTheNextUpdate) {
    Enemy* bomb = slots.Spawn(34, Vec2(300.0f, 420.0f), -1);
    int passes = 0;
    // Nobody strikes the bomb: it must start dying through its own steps, and the limit only
    // bounds the wait.
    while (!bomb->IsDying() && passes < 100) {
        slots.Step();
        ++passes;
    }
    ASSERT_TRUE(bomb->IsDying());
    // Flagging and deleting take separate steps: after this one the bomb is marked but still
    // counted as live, and the next one empties its slot.
    slots.Step();
    ASSERT_EQ(slots.LiveCount(), 1);
    EXPECT_TRUE(bomb->IsRemoveRequested());
    slots.Step();
    EXPECT_EQ(slots.LiveCount(), 0);
    // The bomb was never hit, so there is no player to pay or to credit with a kill.
    EXPECT_EQ(State().scores[0], 0);
    EXPECT_EQ(State().kills[0], 0);
    ASSERT_EQ(BurstCount(), 1);
    EXPECT_EQ(BurstAt(0)->Owner(), 0) << "an ownerless kill still bursts, for player 1";
    EXPECT_EQ(BurstAt(0)->BurstKind(), 5);
}

TEST_F(ChainTest, AWipedOutGroupDropsTheNextItem) {
    // The quota equals the two members spawned below, so the second kill brings it to 0 and
    // releases the item.
    State().groupQuota[3] = 2;
    State().bonusLevel = 4;
    Enemy* a = slots.Spawn(1, Vec2(400.0f, 300.0f), 3);
    Enemy* b = slots.Spawn(1, Vec2(400.0f, 200.0f), 3);
    Attacker shot(Vec2(380.0f, 300.0f), 0, 1);
    HitInfo scratch;
    HitTest(&shot, a, scratch);
    shot.SetPosition(380.0f, 200.0f);
    // The moved shot gets a new serial so that it counts as a separate attack.
    shot.serial = 2;
    HitTest(&shot, b, scratch);
    ASSERT_GT(RunUntilEmpty(), 0);
    EXPECT_EQ(State().groupQuota[3], 0);
    ASSERT_EQ(ItemCount(), 1);
    ItemProc* items = static_cast<ItemProc*>(ItemProc::Instance());
    // The item is one step above the bonus level set at the start: 4 + 1 = 5.
    EXPECT_EQ(items->At(0)->KindNumber(), 5);
    EXPECT_TRUE(Requested(29)) << "Pop.wav";
}

TEST_F(ChainTest, AGroupMemberThatGetsAwayDropsNoItemAndResetsTheLadder) {
    State().groupQuota[3] = 2;
    State().bonusLevel = 4;
    slots.Spawn(1, Vec2(10.0f, 300.0f), 3);  // drifts off the left edge
    Enemy* b = slots.Spawn(1, Vec2(400.0f, 200.0f), 3);
    Attacker shot(Vec2(380.0f, 200.0f), 0, 1);
    HitInfo scratch;
    HitTest(&shot, b, scratch);
    ASSERT_GT(RunUntilEmpty(), 0);
    // The escaped member resets the level from 4 to 0. The quota only falls from 2 to 1, for the
    // one kill, so it never reaches the 0 that would drop an item.
    EXPECT_EQ(State().bonusLevel, 0);
    EXPECT_EQ(State().groupQuota[3], 1) << "only kills count down";
    EXPECT_EQ(ItemCount(), 0);
    EXPECT_EQ(State().scores[0], 100);
}

TEST_F(ChainTest, DiscardedAndPrototypeEnemiesPayNothing) {
    // With a quota of 1 a single paid kill would clear the group, and a bonus level of 4 would
    // show both a rise and a reset.
    State().groupQuota[3] = 1;
    State().bonusLevel = 4;
    {
        Enemy prototype(1);
        Enemy copy(prototype, Vec2(400.0f, 300.0f), 3);
        // These fields make the copy look like a finished kill by player 0, so only Discard keeps
        // its destruction at the closing brace from paying.
        copy.hp = 0;
        copy.attacker = 0;
        copy.chain = 1;
        copy.Discard();
    }
    Enemy* alive = slots.Spawn(1, Vec2(400.0f, 300.0f), 3);
    alive->hp = 1;
    slots.DiscardAll();
    EXPECT_EQ(State().scores[0], 0);
    EXPECT_EQ(State().bonusLevel, 4);
    EXPECT_EQ(BurstCount(), 0);
}

TEST_F(ChainTest, SpawnFillsTheFirstFreeSlotAndRefusesWhenFull) {
    for (int i = 0; i < EnemySlots::kSlotCount; ++i) ASSERT_NE(slots.Spawn(46, Vec2(400.0f, 300.0f), -1), nullptr);
    EXPECT_EQ(slots.Spawn(46, Vec2(400.0f, 300.0f), -1), nullptr);
    // RequestRemove only sets a flag; the slot becomes free in the following Step.
    slots.At(5)->RequestRemove();
    slots.Step();
    EXPECT_EQ(slots.At(5), nullptr);
    // Slot 5 is the only gap in a full table, so the new enemy has to land there, and the spawn
    // after it is refused again.
    Enemy* again = slots.Spawn(1, Vec2(300.0f, 300.0f), -1);
    EXPECT_EQ(again, slots.At(5));
    EXPECT_EQ(again->facing, Enemy::kFacingRight);
    EXPECT_EQ(slots.Spawn(1, Vec2(400.0f, 300.0f), -1), nullptr);
    slots.DiscardAll();
    // The facing is chosen from x at spawn, and the border at 400 belongs to the right-facing
    // side.
    EXPECT_EQ(slots.Spawn(1, Vec2(400.0f, 300.0f), -1)->facing, Enemy::kFacingRight) << "x 400 faces right";
    EXPECT_EQ(slots.Spawn(1, Vec2(401.0f, 300.0f), -1)->facing, Enemy::kFacingLeft);
}

TEST_F(ChainTest, TargetChoiceInATwoPlayerGame) {
    State().playerCount = 2;
    State().playerDown[0] = true;
    // With two players, the one who is down is passed over, so the target is the other.
    EXPECT_EQ(slots.Spawn(1, Vec2(400.0f, 300.0f), -1)->target, 1);
    State().playerDown[0] = false;
    State().playerDown[1] = true;
    EXPECT_EQ(slots.Spawn(1, Vec2(400.0f, 300.0f), -1)->target, 0);
    // SetUp does not reset playerDown, so the flag is cleared here or it would carry over into
    // later tests.
    State().playerDown[1] = false;
    State().playerCount = 1;
    EXPECT_EQ(slots.Spawn(1, Vec2(400.0f, 300.0f), -1)->target, 0);
}

// The watch takes a plain function, which cannot capture a local, so the player reaches it through
// this variable.
Player* watchedPlayer = nullptr;
int WatchedPlayer(Player* out[], int) {
    // The capacity argument goes unused: exactly one entry is written and reported, so the array
    // needs room for one.
    out[0] = watchedPlayer;
    return 1;
}

// The enemy watch runs the battle's bullet pass: a bullet on a player meets it.
TEST_F(ChainTest, TheEnemyWatchRunsTheBulletHits) {
    Player player(0, kCharacterBoy);
    watchedPlayer = &player;
    EnemyWatchProc watch({}, &WatchedPlayer);
    // The bullet starts at the player's own position, so the first update already finds them
    // overlapping.
    SpawnBullet(1, player.Position(), 0.0f);
    Bullet* bullet = BulletAt(0);
    ASSERT_TRUE(bullet);
    watch.Update();
    EXPECT_TRUE(bullet->IsRemoveRequested()) << "the bullet passed through the player";
    // The player is a local of this test, so the pointer is cleared before that object goes away.
    watchedPlayer = nullptr;
}

}  // namespace
