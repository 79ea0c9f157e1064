/*
 * Asks after the last area whether to play on, and shows the matching farewell before reporting
 * itself done. Phase 0 slides the question in and opens the menu; its two items call back through
 * the owner, setting phase 1 or 2 and the choice. Both setters restart the frame count, from which
 * Update times the slide out and the end, and Draw the fades. The battle polls Done and then reads
 * Choice.
 */
#include "battle/finale_proc.h"

#include "menu/menu_item.h"
#include "menu/menu_proc.h"
#include "platform/text_queue.h"

namespace {

constexpr int kFieldWidth = 800;
constexpr int kSlideFrames = 120;
constexpr int kSlideOutFrame = 240;
constexpr int kDoneAfter = 360;

constexpr int kWhite = 0xFFFFFF;
constexpr int kEdgeBlue = 0x1496FA;
constexpr int kEdgeYellow = 0xFFFF00;

struct FinaleLine {
    int y;
    const char* text;
    int edge;
};

constexpr int kLinesPerPhase = 4;
// One row per phase, padded with null texts that Draw skips.
const FinaleLine kPhaseLines[3][kLinesPerPhase] = {
    {{100, "おつかれさま！", kEdgeBlue},
     {120, "今日の営業は　ここまでです。", kEdgeBlue},
     {160, "…で、もう一杯　いっとく？", kEdgeBlue},
     {180, "ただいま　色々サービス中！", kEdgeBlue}},
    {{100, "まいどあり！", kEdgeBlue}, {120, "激辛一丁！！", kEdgeBlue}, {0, nullptr, 0}, {0, nullptr, 0}},
    {{100, "あいよ！", kEdgeBlue},
     {120, "ご来店　ありがとうございました！！", kEdgeBlue},
     {160, "Thank you", kEdgeYellow},
     {180, "  for Playing！", kEdgeYellow}},
};

// The two answers; anything but decide does nothing.
// "おかわり": play the next loop.
class FinMenuItem1 : public MenuItem {
public:
    const char* Label() override { return "おかわり"; }
    int OnDecide(MenuProc*, Proc* owner) override {
        // The menu hands over a plain Proc, so an owner of another kind is answered with 0 and
        // left unchanged.
        FinaleProc* finale = dynamic_cast<FinaleProc*>(owner);
        if (!finale) return 0;
        finale->SetPhase(1);
        finale->SetChoice(FinaleProc::kChoiceMore);
        return 1;
    }
};

// "ごちそうさま": stop here.
class FinMenuItem2 : public MenuItem {
public:
    const char* Label() override { return "ごちそうさま"; }
    int OnDecide(MenuProc*, Proc* owner) override {
        FinaleProc* finale = dynamic_cast<FinaleProc*>(owner);
        if (!finale) return 0;
        finale->SetPhase(2);
        finale->SetChoice(FinaleProc::kChoiceStop);
        return 1;
    }
};

FinMenuItem1 finMenuItem1;
FinMenuItem2 finMenuItem2;
MenuItem* const kFinaleMenu[] = {&finMenuItem1, &finMenuItem2, nullptr};

}  // namespace

// Both ends start at 800, so the text waits off the right edge until the first Update aims it at
// 0.
FinaleProc::FinaleProc(Proc* ownerProc)
    : Proc(ownerProc, false),
      owner(ownerProc),
      slideX(UT::kEaseOut, kFieldWidth, kFieldWidth, kSlideFrames) {}

void FinaleProc::SetPhase(int p) {
    phase = p;
    frame = 0;
    // Only the menu's answers change the phase, and the menu closes with them.
    menu = nullptr;
}

void FinaleProc::SetChoice(int c) {
    choice = c;
    frame = 0;
}

int FinaleProc::SlideX() const {
    // Value may rewind a looping chaser and is not const, so it is asked on a copy.
    UT::ChaseValue<int> copy = slideX;
    return copy.Value();
}

void FinaleProc::Update() {
    slideX.Step();
    // Runs at the start of each phase. Starting from the present value avoids a jump if the answer
    // comes before the text has settled.
    if (frame == 0) slideX.SetFromTo(slideX.Value(), 0);

    if (phase == 0) {
        // Retried on later frames if no process slot was free, so the game
        // cannot get stuck on a question nobody can answer.
        if (frame >= kMenuFrame && !menu) menu = CreateMenu(kFinaleMenu, this, true, 0);
    } else {
        // The slide to -400 takes 120 frames from frame 240, so it ends at 360, and done follows
        // on frame 361.
        if (frame == kSlideOutFrame) {
            slideX.SetType(UT::kEaseIn);
            slideX.Setup(0, -kFieldWidth / 2, kSlideFrames);
        }
        if (frame > kDoneAfter) done = true;
    }

    // The cap keeps the counter from overflowing during a long wait; it must stay above kDoneAfter
    // or done is never reached.
    if (frame < kFrameCap) ++frame;
}

void FinaleProc::Draw() {
    int alpha = 255;
    // Frame 119 gives 238, then the full 255 from frame 120.
    if (frame < kSlideFrames) alpha = 2 * frame;
    // Frame 300 gives 255 - 120 = 135, and from frame 368 the result is negative.
    if (phase != 0 && frame > kSlideOutFrame) alpha = 255 - (2 * frame - 2 * kSlideOutFrame);
    // Kept past its end when the game is over first: stay invisible.
    if (alpha <= 0) return;

    int x = slideX.Value() + 140;
    int row = phase >= 0 && phase <= 2 ? phase : 0;
    for (const FinaleLine& line : kPhaseLines[row])
        if (line.text) QueueText(line.text, x, line.y, alpha, 0, kWhite, line.edge);
}

void FinaleProc::RelinkForSnapshot(const ProcRemap& remap) {
    owner = remap(owner);
    menu = remap(menu);
}

FinaleProc* CreateFinale(Proc* owner) { return CreateProc<FinaleProc>(owner); }
