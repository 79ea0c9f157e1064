#pragma once

// Every screen and every long-lived group of actors is a process. Processes
// sit in one registry of 1024 slots and are updated and drawn once per frame in
// registration order. A process may open one child (a menu, the result
// screen) and may thereby suspend its own Update until the child goes.
class Proc {
public:
    Proc(Proc* parent, bool suspendParent);
    virtual ~Proc();

    virtual void Setup() {}
    virtual void Update() {}
    // After every Update of the frame, suspended processes included: logic that
    // must see the whole frame's updates. Draw only queues pictures.
    virtual void Settle() {}
    virtual void Draw() {}
    virtual void Release();

    void Finish() { finished = true; }
    void Kill() { dead = true; }

    int SlotIndex() const { return slotIndex; }
    bool Dead() const { return dead; }
    bool Finished() const { return finished; }
    bool Suspended() const { return suspended; }
    Proc* Next() const { return next; }
    Proc* Prev() const { return prev; }
    Proc* Parent() const { return parent; }
    Proc* Child() const { return child; }
    void SetSuspended(bool flag) { suspended = flag; }

private:
    friend void RegisterProc(int index, Proc* proc);
    friend void UnregisterProc(int index);

    int slotIndex = -1;
    bool dead = false;
    bool finished = false;
    bool suspended = false;
    Proc* next = nullptr;
    Proc* prev = nullptr;
    Proc* parent = nullptr;
    Proc* child = nullptr;
    bool released = false;
};

constexpr int kProcSlots = 1024;

void ClearProcTable();
int FindFreeProcSlot();
void RegisterProc(int index, Proc* proc);
void UnregisterProc(int index);
int ProcCount();
Proc* ProcHead();
Proc* ProcTail();
Proc* ProcAt(int index);

// The per-frame passes: the logic step's three, then the picture step's one.
void UpdateAllProcs();
void SettleAllProcs();
void SweepDeadProcs();
void DrawAllProcs();

// Builds a process in a free slot, or returns nullptr (and builds nothing)
// when every slot is taken. A process registers itself as its construction
// begins, so when its constructor runs Setup and opens a child, the child
// comes after it in the registry.
template <typename T, typename... Args>
T* CreateProc(Args&&... args) {
    if (FindFreeProcSlot() < 0) return nullptr;
    return new T(static_cast<Args&&>(args)...);
}
