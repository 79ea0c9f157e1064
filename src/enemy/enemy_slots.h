#pragma once
#include <memory>
#include <vector>

#include "actor/charactor.h"
#include "enemy/enemy.h"
#include "platform/vec2.h"

class Player;

// The 128 enemy slots of the battle (and of the enemy watch and benchmark, so
// all three run the same pass and hit tests), and one prototype per kind that
// Spawn made; the battle spawns through its stage script's prototypes instead.
// Deleting an enemy flagged for removal pays its rewards; the slots' own
// destruction (the battle ending) discards what is left without any.
class EnemySlots {
public:
    static constexpr int kSlotCount = 128;

    EnemySlots() = default;
    ~EnemySlots();
    // A snapshot's copy: every enemy copied, the prototypes shared.
    EnemySlots(const EnemySlots& other);
    EnemySlots& operator=(const EnemySlots&) = delete;

    // A new enemy in the first free slot, copied from the kind's prototype
    // (built on the spot for a kind that has none). nullptr when all are taken.
    Enemy* Spawn(int kind, Vec2 position, int group);
    // Builds the kind's prototype now, if it has none (loads its motion file).
    const Enemy* Prototype(int kind);

    // The battle's enemy pass: deletes each enemy that asked for removal
    // (paying its rewards), updates the others, slot by slot.
    void Step();
    void Draw() const;
    // Stage clear: every enemy not dying walks off.
    void LeaveAll();
    // Empties the slots without rewards; the prototypes stay.
    void DiscardAll();

    int LiveCount() const;
    Enemy* At(int i) const { return i >= 0 && i < kSlotCount ? slots[i] : nullptr; }
    // The slots themselves, for the stage script that spawns into them.
    Enemy** Data() { return slots; }

    // The enemy pairs of the battle's hit tests, in its order: for each
    // touchable enemy, each player and then that player's shots, then every
    // dying enemy, then every striking burst. Null players are skipped.
    void RunHitTests(Player* const* players, int playerCount, HitInfo& scratch);
    // The bullets' pass, after the enemies', items' and players' ones: each
    // live bullet against each player and that player's shots, every dying
    // enemy and every striking burst.
    void RunBulletHits(Player* const* players, int playerCount, HitInfo& scratch);
    // (other, enemy) for every dying enemy: a bullet meets flung bodies this way.
    void HitDyingEnemies(Charactor* other, HitInfo& scratch);

private:
    Enemy* slots[kSlotCount] = {};
    std::vector<const Enemy*> prototypes;  // the run's shared ones, by kind, in the order asked for
};
