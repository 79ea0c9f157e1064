#include "frame/proc.h"

#include "platform/error_report.h"

namespace {
Proc* table[kProcSlots];
int count = 0;
Proc* head = nullptr;
Proc* tail = nullptr;
}  // namespace

Proc::Proc(Proc* parentProc, bool suspendParent) : parent(parentProc) {
    // Registered before the derived constructor runs its Setup, so a child that
    // Setup opens takes a later slot and comes after its parent in every pass.
    int slot = FindFreeProcSlot();
    if (slot >= 0) RegisterProc(slot, this);
    if (parent) {
        // A child the parent had open is superseded; it must not keep a link to
        // a parent that no longer knows it.
        if (parent->child) parent->child->parent = nullptr;
        parent->child = this;
        parent->suspended = suspendParent;
    }
}

// The family links still name the originals until RelinkFamily maps them.
Proc::Proc(const Proc& other)
    : dead(other.dead), finished(other.finished), suspended(other.suspended), parent(other.parent), child(other.child) {}

Proc::~Proc() { Release(); }

void Proc::RelinkFamily(const ProcRemap& remap) {
    parent = remap.Map(parent);
    child = remap.Map(child);
}

namespace {
bool discarding = false;
}  // namespace

bool DiscardingSimulation() { return discarding; }
DiscardScope::DiscardScope() : was(discarding) { discarding = true; }
DiscardScope::~DiscardScope() { discarding = was; }

void Proc::Release() {
    if (released) return;
    released = true;
    if (parent) {
        parent->child = nullptr;
        parent->suspended = false;
        parent = nullptr;
    }
    if (child) {
        Proc* c = child;
        c->parent = nullptr;
        child = nullptr;
        delete c;
    }
    if (slotIndex != -1) {
        UnregisterProc(slotIndex);
        slotIndex = -1;
    }
}

void ClearProcTable() {
    for (Proc*& slot : table) slot = nullptr;
    count = 0;
    head = tail = nullptr;
}

int FindFreeProcSlot() {
    for (int i = 0; i < kProcSlots; ++i)
        if (!table[i]) return i;
    return -1;
}

void RegisterProc(int index, Proc* proc) {
    if (count == kProcSlots) ErrorReport(false, "Proc登録最大数オーバー");
    if (index < 0 || index >= kProcSlots || table[index]) {
        ErrorReport(false, "空いてないprocへの割り当て");
        return;
    }
    table[index] = proc;
    proc->slotIndex = index;
    proc->prev = tail;
    proc->next = nullptr;
    if (tail) tail->next = proc;
    else head = proc;
    tail = proc;
    ++count;
}

void UnregisterProc(int index) {
    if (count == 0) ErrorReport(false, "Proc登録数0で削除");
    if (index < 0 || index >= kProcSlots || !table[index]) {
        ErrorReport(false, "Proc未登録を削除");
        return;
    }
    Proc* p = table[index];
    if (p == head) head = p->next;
    if (p == tail) tail = p->prev;
    if (p->prev) p->prev->next = p->next;
    if (p->next) p->next->prev = p->prev;
    p->prev = p->next = nullptr;
    table[index] = nullptr;
    --count;
}

int ProcCount() { return count; }
Proc* ProcHead() { return head; }
Proc* ProcTail() { return tail; }
Proc* ProcAt(int index) { return index >= 0 && index < kProcSlots ? table[index] : nullptr; }

void UpdateAllProcs() {
    for (Proc* p = head; p; p = p->Next())
        if (!p->Suspended()) p->Update();
}

void SettleAllProcs() {
    for (Proc* p = head; p; p = p->Next()) p->Settle();
}

void DrawAllProcs() {
    for (Proc* p = head; p; p = p->Next()) p->Draw();
}

namespace {
bool IsDescendant(const Proc* p, const Proc* ancestor) {
    for (const Proc* up = p->Parent(); up; up = up->Parent())
        if (up == ancestor) return true;
    return false;
}
}  // namespace

void SweepDeadProcs() {
    Proc* p = head;
    while (p) {
        Proc* next = p->Next();
        if (p->Dead()) {
            // Its children die with it: carry on from the first process that survives.
            while (next && IsDescendant(next, p)) next = next->Next();
            delete p;
        }
        p = next;
    }
}
