// The process registry: registration order, parents and children, the sweep.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/proc.h"

namespace {

// The log lives outside the processes, so entries written by their destructors can still be read
// once they are gone.
std::vector<std::string> calls;

class Recorder : public Proc {
public:
    Recorder(std::string n, Proc* parent = nullptr, bool suspend = false) : Proc(parent, suspend), name(std::move(n)) {}
    ~Recorder() override { calls.push_back("~" + name); }
    void Update() override {
        calls.push_back("U" + name);
        if (openChildOnUpdate) {
            // The flag is cleared before the child is made, so a process opens one child at most
            // per request.
            openChildOnUpdate = false;
            CreateProc<Recorder>(name + "c", this, false);
        }
    }
    void Draw() override { calls.push_back("D" + name); }

    std::string name;
    bool openChildOnUpdate = false;
};

class ProcTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The table is global, so a process left registered elsewhere would shift the slots and
        // the order checked here.
        ClearProcTable();
        calls.clear();
    }
    // Deleting a process unregisters it and takes its current child along, so the head is read
    // anew each time until none is left.
    void TearDown() override {
        while (ProcHead()) delete ProcHead();
    }
};

TEST_F(ProcTest, PassesWalkInRegistrationOrderAndSkipSuspendedUpdates) {
    Recorder* a = CreateProc<Recorder>("a");
    CreateProc<Recorder>("b");
    // The suspend argument stops only a's updates, so a is missing from the U entries but is still
    // drawn.
    CreateProc<Recorder>("m", a, true);  // a's menu suspends a
    UpdateAllProcs();
    DrawAllProcs();
    EXPECT_EQ(calls, (std::vector<std::string>{"Ub", "Um", "Da", "Db", "Dm"}));
}

TEST_F(ProcTest, ChildOpenedDuringUpdateIsUpdatedInTheSameWalk) {
    Recorder* a = CreateProc<Recorder>("a");
    a->openChildOnUpdate = true;
    // The child is linked in behind its parent, so the walk that is updating the parent still
    // reaches it.
    UpdateAllProcs();
    EXPECT_EQ(calls, (std::vector<std::string>{"Ua", "Uac"}));
    EXPECT_EQ(ProcCount(), 2);
}

TEST_F(ProcTest, DeletingAParentTakesChildrenAndGrandchildrenAndFreesTheirSlots) {
    Recorder* a = CreateProc<Recorder>("a");
    Recorder* b = CreateProc<Recorder>("b", a, true);
    CreateProc<Recorder>("c", b, true);
    Recorder* other = CreateProc<Recorder>("x");
    EXPECT_EQ(ProcCount(), 4);
    // The destructor of Recorder logs before the base destructor runs and releases the child, so
    // the order is parent, child, grandchild.
    delete a;
    EXPECT_EQ(ProcCount(), 1);
    EXPECT_EQ(ProcHead(), other);
    // a held slot 0, and the search returns the lowest free slot.
    EXPECT_EQ(FindFreeProcSlot(), 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"~a", "~b", "~c"}));
}

TEST_F(ProcTest, ReleasingAChildResumesItsParent) {
    Recorder* a = CreateProc<Recorder>("a");
    Recorder* menu = CreateProc<Recorder>("m", a, true);
    EXPECT_TRUE(a->Suspended());
    EXPECT_EQ(a->Child(), menu);
    delete menu;
    EXPECT_FALSE(a->Suspended());
    EXPECT_EQ(a->Child(), nullptr);
}

TEST_F(ProcTest, SupersededChildKeepsNoLinkToTheParent) {
    Recorder* a = CreateProc<Recorder>("a");
    Recorder* first = CreateProc<Recorder>("1", a, false);
    // A parent links to one child at a time, so the second takes the place of the first, whose
    // parent link is cut.
    Recorder* second = CreateProc<Recorder>("2", a, false);
    EXPECT_EQ(a->Child(), second);
    EXPECT_EQ(first->Parent(), nullptr);
    delete a;  // takes the current child only; the first lives on without a dangling parent
    EXPECT_EQ(ProcHead(), first);
    delete first;
    EXPECT_EQ(ProcCount(), 0);
}

TEST_F(ProcTest, SweepDeletesDeadProcessesAndSkipsTheChildrenThatWentWithThem) {
    Recorder* a = CreateProc<Recorder>("a");
    CreateProc<Recorder>("b");
    Recorder* child = CreateProc<Recorder>("ac", a, false);
    Recorder* d = CreateProc<Recorder>("d");
    // The list is a, b, ac, d. Deleting a also removes ac, which was never killed itself, and the
    // sweep must still get past that gap to reach d.
    a->Kill();
    d->Kill();
    (void)child;
    SweepDeadProcs();
    EXPECT_EQ(calls, (std::vector<std::string>{"~a", "~ac", "~d"}));
    ASSERT_NE(ProcHead(), nullptr);
    EXPECT_EQ(static_cast<Recorder*>(ProcHead())->name, "b");
    EXPECT_EQ(ProcCount(), 1);
}

// A scene that opens its menu from its own constructor, as the debug menu does.
class OpensMenuWhenBuilt : public Recorder {
public:
    // During this constructor a virtual call reaches this class's own Setup. The menu member
    // already has its null default by then, so the pointer Setup stores is kept.
    OpensMenuWhenBuilt() : Recorder("scene") { Setup(); }
    void Setup() override { menu = CreateProc<Recorder>("menu", this, true); }
    Recorder* menu = nullptr;
};

TEST_F(ProcTest, AChildOpenedWhileItsParentIsBuiltComesAfterIt) {
    OpensMenuWhenBuilt* scene = CreateProc<OpensMenuWhenBuilt>();
    ASSERT_NE(scene->menu, nullptr);
    // The scene is registered before its constructor body opens the menu, so it comes first in the
    // list and has the lower slot.
    EXPECT_EQ(ProcHead(), scene);
    EXPECT_EQ(scene->Next(), scene->menu);
    EXPECT_NE(scene->SlotIndex(), -1);
    EXPECT_LT(scene->SlotIndex(), scene->menu->SlotIndex());
    UpdateAllProcs();
    EXPECT_EQ(calls, (std::vector<std::string>{"Umenu"}));  // the scene waits for its menu
}

TEST_F(ProcTest, FullTableMakesFactoriesReturnNullAndChangesNothing) {
    for (int i = 0; i < kProcSlots; ++i) ASSERT_NE(CreateProc<Recorder>("p"), nullptr);
    EXPECT_EQ(FindFreeProcSlot(), -1);
    // With no slot left the factory returns null, so callers must check the result, and the count
    // stays as it was.
    EXPECT_EQ(CreateProc<Recorder>("late"), nullptr);
    EXPECT_EQ(ProcCount(), kProcSlots);
    calls.clear();
}

}  // namespace
