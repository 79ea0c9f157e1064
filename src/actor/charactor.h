#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "actor/draw_object.h"
#include "actor/motion.h"
#include "actor/motion_set.h"
#include "platform/vec2.h"

class StateHash;

// What an actor is; selects its motion attributes and tells actors apart in hits.
enum ActorKind : int {
    kActorNone = 0,  // takes part in no hit
    kActorPlayer = 1,
    kActorEnemy = 2,
    kActorShot = 3,
    kActorBurst = 4,
    kActorItem = 5,
    kActorEffect = 6,
    kActorBGObj = 7,
    kActorBullet = 8,
    kActorGuide = 9,
};

// What one actor learns about the other when they touch (see HitTest).
struct HitInfo {
    int kind = 0;               // the other's ActorKind
    float angle = 0.0f;         // from the other towards this actor: the way this one is pushed
    float speedSquared = 0.0f;  // the other's
    int weight = 0;
    int damage = 0;
    int owner = 0;
    int serial = 0;
    bool hurtsPlayer = false;
    int chain = 0;
    Vec2 position;  // the other's
};

// A loaded motion file with the pictures cut from it, shared by a prototype
// and every copy made from it, so a copy can never outlive its pictures.
struct MotionBank {
    std::unique_ptr<const MotionSet> set;
    std::vector<int> imageHandles;  // one per image name of the set
    std::vector<int> frameImages;   // one per frame of the set, by MotionDef::firstFrame + j
};

// The base of every actor: a DrawObject with the motions of one motion file.
// An actor whose file failed to load has no motions: it draws nothing and
// every motion query answers as for an empty motion.
class Charactor : public DrawObject {
public:
    // A prototype: loads the file (a full path, e.g. DataPath("bin/Boy.bin")).
    Charactor(const std::string& path, int kind);
    // A live actor sharing the prototype's motion data.
    Charactor(const Charactor& prototype, int kind);
    Charactor& operator=(const Charactor&) = delete;

    // The interface every actor answers, in this order.
    ~Charactor() override;
    virtual void OnHit(const HitInfo& info) = 0;
    virtual int HitRadius() const = 0;
    virtual float SpeedSquared() const = 0;
    virtual int HitWeight() const = 0;
    virtual int HitDamage() const = 0;
    virtual int HitOwner() const = 0;
    virtual int HitSerial() const { return 0; }
    virtual bool HurtsPlayer() const { return false; }
    virtual int ChainLevel() const = 0;
    virtual void Update();  // the motion step: follow an ended motion's next, advance, take its size
    virtual void Draw();    // the current frame's picture

    int Kind() const { return kind; }
    // Requests motion id; a running motion of higher priority refuses unless
    // forced. An id the file lacks is reported and the first motion plays.
    void SetMotion(int id, bool force = false);
    void SwitchToIndex(int index);        // restart motion index
    void SwitchKeepingFrame(int index);   // take over the current frame index (clamped)
    // An empty motion when the file failed.
    const Motion& CurrentMotion() const { return motionCount > 0 ? *current : NoMotion(); }
    Motion& CurrentMotion() { return motionCount > 0 ? *current : NoMotion(); }
    int CurrentMotionIndex() const { return currentMotion; }
    int CurrentMotionId() const { return CurrentMotion().Id(); }  // -1 when there are no motions
    int MotionCount() const { return motionCount; }
    const MotionDef* MotionDefAt(int index) const;  // nullptr when out of range
    bool HasMotions() const { return motionCount > 0; }
    bool OwnsMotionSet() const { return ownsMotionSet; }
    const MotionSet* Motions() const { return bank ? bank->set.get() : nullptr; }
    // Handles of the file's images, in the file's order (empty when the file failed).
    const std::vector<int>& ImageHandles() const;
    // Where it is, how it shows and how far its motion has played (checksums).
    void HashMotionState(StateHash& hash) const;

protected:
    // An exact copy, motion state and all, sharing the motion data (snapshots):
    // what lets every actor keep its implicit copy.
    Charactor(const Charactor& other);

private:
    static Motion& NoMotion();
    void BuildMotions();
    void MakeCurrent(int index);  // puts the running motion aside and starts playing index
    int SavedTick(int index) const;
    void SaveTick(int index, int tick);

    // Only the current motion is played, so only it is a Motion, kept inside
    // the actor: a frame's update and draw touch no other memory of the actor.
    // What a motion keeps while others play is its tick (both ways of
    // switching set the frame and clear the end); a motion never played has 0.
    std::optional<Motion> current;  // while there are motions
    int motionCount = 0;
    int currentMotion = 0;
    int kind = 0;
    bool ownsMotionSet = false;
    std::shared_ptr<const MotionBank> bank;  // none when the file failed
    // The ticks (other than 0) of motions put aside. A pooled actor mostly
    // leaves only its first, after the construction step, so a few are held
    // in place; a table by motion index is made only for actors that switch a lot.
    struct AsideTick {
        int index;
        int tick;
    };
    static constexpr int kAsideInPlace = 2;
    AsideTick asideTicks[kAsideInPlace] = {};
    int asideCount = 0;
    std::unique_ptr<int[]> tickTable;
};
