#pragma once
#include "actor/ut/chase_value.h"
#include "frame/proc.h"

class MenuProc;

// Shown after the first loop's last area: asks whether to play on. The battle
// polls Done() and then reads Choice(): 0 for "おかわり" (play the next loop),
// 1 for "ごちそうさま" (record the scores and end the game).
class FinaleProc : public Proc {
public:
    static constexpr int kChoiceMore = 0;   // "おかわり"
    static constexpr int kChoiceStop = 1;   // "ごちそうさま"
    static constexpr int kMenuFrame = 120;
    static constexpr int kFrameCap = 32768;

    explicit FinaleProc(Proc* owner);
    Proc* CloneForSnapshot() const override { return new FinaleProc(*this); }
    void RelinkForSnapshot(const ProcRemap& remap) override;

    void Update() override;
    void Draw() override;

    bool Done() const { return done; }
    bool IsDone() const { return done; }
    int Choice() const { return choice; }
    int Phase() const { return phase; }
    int Frame() const { return frame; }
    int SlideX() const;
    MenuProc* Menu() const { return menu; }

    // Used by the menu entries; both restart the phase's frame count.
    void SetPhase(int p);
    void SetChoice(int c);

private:
    Proc* owner;
    bool done = false;
    int choice = kChoiceStop;
    int phase = 0;
    MenuProc* menu = nullptr;
    UT::ChaseValue<int> slideX;
    int frame = 0;
};

// Opens the finale as a child of owner (which keeps running);
// nullptr when no process slot is free.
FinaleProc* CreateFinale(Proc* owner);
