#pragma once
#include "frame/proc.h"

// The first seconds of a game on the first loop: one line per player with
// that player's keys (keyboard and pad) and one with how the character's Shot
// works, across the top of the field, fading out. It goes by itself when its
// time is up or the battle that started it ends.
class ControlsHintProc : public Proc {
public:
    static constexpr int kShownFrames = 300;  // fully visible
    static constexpr int kFadeFrames = 60;    // then fades away

    ControlsHintProc();
    Proc* CloneForSnapshot() const override { return new ControlsHintProc(*this); }
    void RelinkForSnapshot(const ProcRemap& remap) override { battle = remap(static_cast<const Proc*>(battle)); }
    void Update() override;
    void Draw() override;

    int Frames() const { return frames; }
    // The hint's alpha `frames` after it appeared: 255 while shown, then
    // falling to 0 over the fade.
    static int AlphaAt(int frames);

private:
    const void* battle;  // the battle it belongs to
    int frames = 0;
};

// The keys line of a player: "1P　←→ 移動　C(A) ジャンプ　X(B) ショット　Z(RB) 角度"
// with the pad buttons assigned now. Writes at most `size` bytes.
void ControlsHintKeys(int player, char* out, int size);
// Online each side plays with player 1's keys and pads: the local player's
// line names those (with this machine's pad buttons), the other player's the
// same keys without pad buttons, which only that machine knows. -1: offline.
void SetControlsHintOnline(int localPlayer);
// The line about the character's Shot (0 Boy, 1 Girl, 2 Space).
const char* ControlsHintTip(int character);

// At battle start: the hint on the first loop, nothing on later ones.
void ShowControlsHintIfFirstLoop();
