/*
 * Runs a small ActorPool of Dot actors and checks its limit, its order, its removal rules and its
 * lifetime. Each Dot writes its name to a global log when updated or drawn, so the logs show which
 * actors a pass reached and in what order. Removal is requested by flag and carried out during the
 * pool's Update, which is why the tests call Update before looking at Count or the links.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actor/actor_pool.h"
#include "actor/charactor.h"
#include "actor/inert_actor.h"
#include "platform/error_report.h"

namespace {

std::vector<std::string> updates;
std::vector<std::string> draws;
int prototypesAlive = 0;
bool copyOutlivedItsPrototype = false;

// A pooled actor that logs its passes; its behaviour is set at spawn.
class Dot : public InertActor, public PoolLinks<Dot> {
public:
    // The file does not exist, so the prototypes do without motion data. Only this constructor
    // raises the counter and sets the flag; copies go through the other one and keep prototype
    // false.
    explicit Dot(int kindNumber) : InertActor("/nonexistent/permoka/dot.bin", kActorEffect), type(kindNumber) {
        ++prototypesAlive;
        prototype = true;
    }
    Dot(const Dot& from, int kindNumber, std::string tag, int lifetime = 1000)
        : InertActor(from, kActorEffect), type(kindNumber), name(std::move(tag)), life(lifetime) {}
    // A copy destroyed when no prototype is left sets the flag, which the lifetime test reads
    // after its pool is gone.
    ~Dot() override {
        if (prototype) --prototypesAlive;
        else if (prototypesAlive == 0) copyOutlivedItsPrototype = true;
    }

    void Update() override;
    void Draw() override { draws.push_back(name); }

    int type;
    std::string name;
    int life = 1000;
    bool prototype = false;
    std::string spawnsOnUpdate;  // a child spawned during its first update
};

// Two kinds and room for four actors, counted across both kinds. "full" is the text reported when
// a spawn is refused at the limit.
class TestPool : public ActorPool<Dot, 2, 4> {
public:
    TestPool() : ActorPool("full") {
        SetPrototype(0, std::make_unique<Dot>(0));
        SetPrototype(1, std::make_unique<Dot>(1));
    }
    // The downcast holds because the pools made in these tests are TestPool objects.
    static TestPool* Instance() { return static_cast<TestPool*>(ActorPool::Instance()); }
};

// Defined after TestPool because it spawns through it. The child's name is cleared after use, so
// an actor spawns at most once, and a life of 1 asks for removal in the first update.
void Dot::Update() {
    updates.push_back(name);
    if (!spawnsOnUpdate.empty()) {
        TestPool::Instance()->SpawnCopy(0, spawnsOnUpdate);
        spawnsOnUpdate.clear();
    }
    if (--life <= 0) removeRequested = true;
}

std::vector<std::string> Walk(const TestPool& pool) {
    std::vector<std::string> names;
    for (int i = 0; i < pool.Count(); ++i) names.push_back(pool.At(i)->name);
    return names;
}

using Names = std::vector<std::string>;

// The logs are globals and outlive a test, so they are emptied before each one.
class ActorPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        updates.clear();
        draws.clear();
    }
};

TEST_F(ActorPoolTest, LimitRefusesUntilAnActorRemovesItself) {
    TestPool pool;
    for (const char* name : {"a", "b", "c"}) ASSERT_NE(pool.SpawnCopy(1, name), nullptr);
    ASSERT_NE(pool.SpawnCopy(0, "d", 1), nullptr);  // goes after its first update
    int reports = ErrorReportCount();
    EXPECT_EQ(pool.SpawnCopy(0, "e"), nullptr);
    EXPECT_EQ(ErrorReportCount(), reports + 1);
    EXPECT_STREQ(LastErrorReport(), "full");
    EXPECT_EQ(pool.Count(), 4);
    pool.Update();
    EXPECT_EQ(pool.Count(), 3);
    EXPECT_NE(pool.SpawnCopy(0, "f"), nullptr);
    EXPECT_EQ(Walk(pool), (Names{"a", "b", "c", "f"}));
    EXPECT_EQ(pool.At(0)->type, 1);
    EXPECT_EQ(pool.SpawnCopy(2, "unknown kind"), nullptr);
}

TEST_F(ActorPoolTest, WalkKeepsCreationOrderAndDeletesAtOnce) {
    TestPool pool;
    pool.SpawnCopy(0, "a");
    // b adds d while the pool is still walking and c has not yet gone, so the pool briefly holds
    // four actors, exactly its limit.
    pool.SpawnCopy(0, "b")->spawnsOnUpdate = "d";
    pool.SpawnCopy(0, "c", 1);
    pool.Update();
    // c went in the same update and is not drawn; d, spawned during the walk, was updated.
    EXPECT_EQ(updates, (Names{"a", "b", "c", "d"}));
    pool.Draw();
    EXPECT_EQ(draws, (Names{"a", "b", "d"}));
    EXPECT_EQ(Walk(pool), (Names{"a", "b", "d"}));
    EXPECT_EQ(pool.Head()->name, "a");
    EXPECT_EQ(pool.Tail()->name, "d");
    // c stood between b and d, so this link shows that the removal joined its neighbours.
    EXPECT_EQ(pool.Tail()->prev->name, "b");
    EXPECT_EQ(pool.At(3), nullptr);
    EXPECT_EQ(pool.At(-1), nullptr);
}

TEST_F(ActorPoolTest, RemoveAllStillDrawsOnceThenEmpties) {
    TestPool pool;
    pool.SpawnCopy(0, "a");
    pool.SpawnCopy(1, "b");
    pool.RemoveAll();
    pool.Draw();
    EXPECT_EQ(draws, (Names{"a", "b"}));
    pool.Update();
    EXPECT_EQ(pool.Count(), 0);
    EXPECT_EQ(pool.Head(), nullptr);
    EXPECT_EQ(pool.Tail(), nullptr);
    EXPECT_NE(pool.SpawnCopy(0, "c"), nullptr);
    // A pool that has been emptied must set both ends again; a stale tail would lose the new
    // actor.
    EXPECT_EQ(pool.Head(), pool.Tail());
}

TEST_F(ActorPoolTest, RemoveIfTakesOnlyTheChosenKinds) {
    // The chosen kind sits once in the middle and once at the tail, so both ways of unlinking are
    // covered.
    TestPool pool;
    pool.SpawnCopy(0, "a");
    pool.SpawnCopy(1, "b");
    pool.SpawnCopy(0, "c");
    pool.SpawnCopy(1, "d");
    pool.RemoveIf([](const Dot& dot) { return dot.type == 1; });
    pool.Update();
    EXPECT_EQ(Walk(pool), (Names{"a", "c"}));
    EXPECT_EQ(pool.Tail()->next, nullptr);
    EXPECT_EQ(pool.Head()->next->name, "c");
}

TEST_F(ActorPoolTest, OneInstanceAtATimeAndCopiesGoBeforePrototypes) {
    EXPECT_EQ(TestPool::Instance(), nullptr);
    copyOutlivedItsPrototype = false;
    {
        TestPool pool;
        EXPECT_EQ(TestPool::Instance(), &pool);
        EXPECT_FALSE(pool.Prototype(0)->Active());
        EXPECT_FALSE(pool.Prototype(1)->Visible());
        pool.SpawnCopy(0, "a");
        pool.SpawnCopy(1, "b");
        // Still two after two spawns, since copies are not counted.
        EXPECT_EQ(prototypesAlive, 2);
    }
    EXPECT_EQ(TestPool::Instance(), nullptr);
    EXPECT_EQ(prototypesAlive, 0);
    EXPECT_FALSE(copyOutlivedItsPrototype);
}

}  // namespace
