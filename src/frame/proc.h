#pragma once

#include <memory>

class ProcRemap;
class StateHash;
struct ProcState;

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

    // Snapshots (frame/simulation_snapshot.h). A process that belongs to the
    // simulation either copies itself (CloneForSnapshot: an unregistered copy
    // whose links still point at the originals, until RelinkForSnapshot maps
    // them onto the other copies) or, living the whole run, saves and
    // restores its state in place (the actor pools). A process that answers
    // neither cannot be saved, and the snapshot refuses. One that is no part
    // of the game (a replay's label) says so and is left as it is.
    virtual Proc* CloneForSnapshot() const { return nullptr; }
    virtual void RelinkForSnapshot(const ProcRemap&) {}
    virtual bool SavesInPlace() const { return false; }
    virtual void SaveInPlace(std::unique_ptr<ProcState>&) const {}
    virtual void RestoreInPlace(const ProcState&) {}
    virtual bool Simulated() const { return true; }
    // The values that decide later frames, into the simulation's checksum.
    virtual void HashState(StateHash&) const {}
    void RelinkFamily(const ProcRemap& remap);
    void DetachFamily() { parent = child = nullptr; }

protected:
    // The copy a snapshot makes: the flags and family, unregistered, out of the list.
    Proc(const Proc& other);
    Proc& operator=(const Proc&) = delete;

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

// What a process saved in place keeps (each pool its own kind).
struct ProcState {
    virtual ~ProcState() = default;
};

// Original process → its copy, for RelinkForSnapshot; nullptr maps to nullptr,
// and a process without a copy (no part of the simulation) to itself.
class ProcRemap {
public:
    ProcRemap(const Proc* const* from, Proc* const* to, int count) : from(from), to(to), count(count) {}
    Proc* Map(const Proc* original) const {
        if (!original) return nullptr;
        for (int i = 0; i < count; ++i)
            if (from[i] == original) return to[i];
        return const_cast<Proc*>(original);
    }
    template <class T>
    T* operator()(const T* original) const {
        return static_cast<T*>(Map(original));
    }

private:
    const Proc* const* from;
    Proc* const* to;
    int count;
};

// True while a snapshot deletes objects (its own copies, or the live ones a
// restore replaces): their destructors then leave the rest of the simulation
// alone: no rewards, no puffs, no return fire, no change to the game state.
bool DiscardingSimulation();
class DiscardScope {
public:
    DiscardScope();
    ~DiscardScope();
    DiscardScope(const DiscardScope&) = delete;
    DiscardScope& operator=(const DiscardScope&) = delete;

private:
    bool was;
};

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
