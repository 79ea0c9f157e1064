#pragma once
#include "actor/ut/chase_value.h"
#include "frame/proc.h"

// The bonus table shown over the running battle when an area's script has
// ended. Counts each player's bonuses up, pays them in on frame 180, keeps the
// area best, slides out and reports done; the battle deletes it then.
class ResultProc : public Proc {
public:
    static constexpr int kLines = 9;
    static constexpr int kPayoutFrame = 180;
    static constexpr int kSlideOutFrame = 310;
    static constexpr int kDoneAfter = 360;

    explicit ResultProc(Proc* owner);
    Proc* CloneForSnapshot() const override { return new ResultProc(*this); }
    void RelinkForSnapshot(const ProcRemap& remap) override { owner = remap(owner); }

    void Update() override;
    void Draw() override;

    bool Done() const { return done; }
    bool IsDone() const { return done; }
    bool Compare() const { return compare; }
    bool NewRecord() const { return newRecord; }
    int Frame() const { return frame; }
    int RowX(int line) const;
    int ValueShown(int player, int line) const;

    // The bonus of a line (types 1, 2, 3, 4 and 6 for lines 1, 2, 3, 4, 6;
    // 0 for the others) for player p in the area just cleared.
    static int Bonus(int player, int line);
    static int Total(int player) { return Bonus(player, 6); }

private:
    Proc* owner;
    bool done = false;
    UT::ChaseValue<int> rowX[kLines];
    UT::ChaseValue<int> value[4][kLines];
    bool compare = false;
    bool newRecord = false;
    int frame = 0;
};

// Opens the result screen as a child of owner (which keeps running);
// nullptr when no process slot is free.
ResultProc* CreateResult(Proc* owner);
