#pragma once
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "frame/proc.h"
#include "platform/state_hash.h"
#include "platform/error_report.h"

// The links and the remove flag every pooled actor carries:
//   class Item : public Charactor, public PoolLinks<Item> { ... };
template <class Actor>
struct PoolLinks {
    Actor* prev = nullptr;
    Actor* next = nullptr;
    bool removeRequested = false;  // set by the actor; its pool deletes it at its next update
};

// The shared mechanism of the long-lived actor pools: one prototype per kind,
// the live actors in creation order, at most kLimit of them, updated and drawn
// once a frame. Actor derives from Charactor and PoolLinks<Actor>, and is
// built from its prototype as Actor(prototype, kind, args...).
//
// Each pool is one global instance: Instance() is the live pool or nullptr.
// A concrete pool derives from this, builds its prototypes with SetPrototype
// in its constructor, and offers its own Spawn that reports its "not created"
// message when Instance() is nullptr and otherwise calls SpawnCopy.
template <class Actor, int kKinds, int kLimit>
class ActorPool : public Proc {
public:
    static constexpr int kKindCount = kKinds;
    static constexpr int kCapacity = kLimit;

    explicit ActorPool(const char* fullMessage) : Proc(nullptr, false), fullMessage(fullMessage) {
        if (instance) ErrorReport(false, "プールの二重生成");
        instance = this;
    }

    ~ActorPool() override {
        // Copies go first: they share their prototypes' motion data.
        while (head) Remove(head);
        for (std::unique_ptr<Actor>& prototype : prototypes) prototype.reset();
        if (instance == this) instance = nullptr;
    }

    static ActorPool* Instance() { return instance; }

    // Prototypes are kept inactive and hidden; they are never updated or drawn.
    void SetPrototype(int kind, std::unique_ptr<Actor> prototype) {
        if (kind < 0 || kind >= kKinds) return;
        if (prototype) {
            prototype->SetActive(false);
            prototype->Hide();
        }
        prototypes[kind] = std::move(prototype);
    }
    const Actor* Prototype(int kind) const { return kind >= 0 && kind < kKinds ? prototypes[kind].get() : nullptr; }

    // True when one more actor fits; otherwise reports the pool's "full" message.
    bool HasRoom() const {
        if (count < kLimit) return true;
        ErrorReport(true, fullMessage);
        return false;
    }

    // The usual spawn: a copy of prototype kind, appended at the tail. nullptr
    // (nothing made) when the pool is full or the kind has no prototype.
    template <class... Args>
    Actor* SpawnCopy(int kind, Args&&... args) {
        if (!HasRoom()) return nullptr;
        const Actor* prototype = Prototype(kind);
        if (!prototype) return nullptr;
        return Append(std::make_unique<Actor>(*prototype, kind, std::forward<Args>(args)...));
    }

    // Appends an actor made by the caller (after its own HasRoom check, for
    // spawns that make several at once). Returns it.
    Actor* Append(std::unique_ptr<Actor> owned) {
        Actor* actor = owned.release();
        if (!actor) return nullptr;
        actor->prev = tail;
        actor->next = nullptr;
        if (tail)
            tail->next = actor;
        else
            head = actor;
        tail = actor;
        ++count;
        return actor;
    }

    // Updates from head to tail; an actor that asked for removal goes at once.
    // Actors appended during the walk are updated in the same walk.
    void Update() override {
        for (Actor* actor = head; actor;) {
            actor->Update();
            Actor* next = actor->next;
            if (actor->removeRequested) Remove(actor);
            actor = next;
        }
    }

    void Draw() override {
        for (Actor* actor = head; actor; actor = actor->next) actor->Draw();
    }

    // Flags every live actor; they go at the next Update (and still draw until then).
    void RemoveAll() {
        for (Actor* actor = head; actor; actor = actor->next) actor->removeRequested = true;
    }
    template <class Predicate>
    void RemoveIf(Predicate wanted) {
        for (Actor* actor = head; actor; actor = actor->next)
            if (wanted(*actor)) actor->removeRequested = true;
    }

    // Snapshots: the live actors copied in order, and such copies put back in
    // place of whatever lives now (deleted without their destructors' effects).
    // Kept by value in one array that a snapshot reuses from save to save.
    struct Saved : ProcState {
        std::vector<Actor> actors;
        ~Saved() override {
            DiscardScope discard;
            actors.clear();
        }
    };
    bool SavesInPlace() const override { return true; }
    void SaveInPlace(std::unique_ptr<ProcState>& into) const override {
        if (!dynamic_cast<Saved*>(into.get())) into = std::make_unique<Saved>();
        Saved& saved = static_cast<Saved&>(*into);
        {
            DiscardScope discard;
            saved.actors.clear();
        }
        saved.actors.reserve(size_t(count));
        for (const Actor* actor = head; actor; actor = actor->next) saved.actors.push_back(*actor);
    }
    // The live actors' memory is used again for the saved ones, in order: a
    // restore allocates only when more were saved than live now.
    void RestoreInPlace(const ProcState& state) override {
        const Saved* saved = dynamic_cast<const Saved*>(&state);
        if (!saved) return;
        DiscardScope discard;
        if (reusable.size() < size_t(count)) reusable.resize(size_t(count));
        int live = 0;
        for (Actor* actor = head; actor; actor = actor->next) reusable[size_t(live++)] = actor;
        head = tail = nullptr;
        count = 0;
        const int wanted = int(saved->actors.size());
        for (int i = 0; i < wanted; ++i) {
            const Actor& from = saved->actors[size_t(i)];
            if (i < live) {
                Actor* place = reusable[size_t(i)];
                place->~Actor();
                Append(std::unique_ptr<Actor>(new (place) Actor(from)));
            } else {
                Append(std::make_unique<Actor>(from));
            }
        }
        for (int i = wanted; i < live; ++i) delete reusable[size_t(i)];
    }

    void HashState(StateHash& hash) const override {
        hash.Add(int64_t(count));
        for (const Actor* actor = head; actor; actor = actor->next) actor->HashMotionState(hash);
    }

    int Count() const { return count; }
    // The n-th live actor from the head, or nullptr.
    Actor* At(int n) const {
        if (n < 0) return nullptr;
        Actor* actor = head;
        while (actor && n-- > 0) actor = actor->next;
        return actor;
    }
    Actor* Head() const { return head; }
    Actor* Tail() const { return tail; }

private:
    void Remove(Actor* actor) {
        if (!actor) {
            ErrorReport(false, "未登録を削除");
            return;
        }
        if (count == 0) ErrorReport(false, "登録数0で削除");
        if (actor == head) head = actor->next;
        if (actor == tail) tail = actor->prev;
        if (actor->prev) actor->prev->next = actor->next;
        if (actor->next) actor->next->prev = actor->prev;
        delete actor;
        --count;
    }

    static inline ActorPool* instance = nullptr;

    const char* fullMessage;
    std::unique_ptr<Actor> prototypes[kKinds];
    // A restore's list of the actors it replaces, kept from one restore to the next.
    std::vector<Actor*> reusable;
    Actor* head = nullptr;
    Actor* tail = nullptr;
    int count = 0;
};

// What each pool's free functions do (CreateItemProc, RemoveAllItems,
// ItemCount, ItemAt ...), for a pool class with its own static Instance().
template <class Pool>
struct PoolFunctions {
    static void Create() {
        if (!Pool::Instance()) CreateProc<Pool>();
    }
    static void Delete() { delete Pool::Instance(); }  // the destructor clears Instance()
    static void RemoveAll() {
        if (Pool* pool = Pool::Instance()) pool->RemoveAll();
    }
    static int Count() {
        Pool* pool = Pool::Instance();
        return pool ? pool->Count() : 0;
    }
    static auto* At(int n) {
        Pool* pool = Pool::Instance();
        return pool ? pool->At(n) : nullptr;
    }
};
