/*
 * Merges each player's pad bits with the keyboard and turns them into logical buttons, with
 * history, hold counters and auto-repeat. SampleInput feeds one of the shared per-player inputs;
 * Sample maps raw bits to buttons through that player's masks, and PushLogical moves the history
 * on. It should run once per player and frame, since each call counts as a frame.
 * AssignFromNewPress works on the raw history, so it sees the press in the latest sample and
 * changes the masks for the next one.
 */
#include "platform/player_input.h"

#include <cstring>

#include "platform/keyboard.h"
#include "platform/sound.h"
#include "platform/sound_names.h"

namespace {

PlayerInput inputs[kInputPlayers];

struct KeyBinding {
    int key;
    int button;  // bit number of the logical button
};

// Several keys may share a button, and no key of either player is bound to bit 7 (extra).
constexpr KeyBinding kPlayer1Keys[] = {
    {Keyboard::kUp, 0},    {Keyboard::kY, 0},         {Keyboard::kDown, 1},  {Keyboard::kH, 1},
    {Keyboard::kN, 1},     {Keyboard::kLeft, 2},      {Keyboard::kG, 2},     {Keyboard::kRight, 3},
    {Keyboard::kJ, 3},     {Keyboard::kX, 4},         {Keyboard::kBackspace, 4}, {Keyboard::kC, 5},
    {Keyboard::kEnter, 5}, {Keyboard::kZ, 6},         {Keyboard::kQ, 8},
};
constexpr KeyBinding kPlayer2Keys[] = {
    {Keyboard::kPad8, 0}, {Keyboard::kPad5, 1},   {Keyboard::kPad2, 1},      {Keyboard::kPad4, 2},
    {Keyboard::kPad6, 3}, {Keyboard::kSlash, 4},  {Keyboard::kBackslash, 5}, {Keyboard::kPeriod, 6},
    {Keyboard::kEnd, 8},
};

constexpr int kJump = 5, kShot = 4, kAngle = 6, kPause = 8;

}  // namespace

PlayerInput::PlayerInput() { Reset(); }

void PlayerInput::Reset() {
    std::memset(logical, 0, sizeof logical);
    std::memset(held, 0, sizeof held);
    repeat = 0;
    std::memset(raw, 0, sizeof raw);
    std::memcpy(mask, kDefaultMasks, sizeof mask);
}

void PlayerInput::Sample(int player, uint32_t padBits, const uint8_t keys[256]) {
    uint32_t merged = padBits;
    if (keys && (player == 0 || player == 1)) {
        const KeyBinding* bindings = player == 0 ? kPlayer1Keys : kPlayer2Keys;
        int count = player == 0 ? static_cast<int>(std::size(kPlayer1Keys)) : static_cast<int>(std::size(kPlayer2Keys));
        // A key adds the pad bits its button has now, so it still works after a reassignment: by
        // default kZ adds 512, which sets logical bit 6 (64) below.
        for (int i = 0; i < count; ++i)
            if (keys[bindings[i].key]) merged |= mask[bindings[i].button];
    }
    uint16_t state = 0;
    for (int b = 0; b < kLogicalButtons; ++b)
        if (mask[b] & merged) state |= static_cast<uint16_t>(1u << b);
    PushLogical(state, merged);
}

void PlayerInput::PushLogical(uint16_t state, uint32_t rawBits) {
    std::memmove(raw + 1, raw, sizeof raw - sizeof raw[0]);
    raw[0] = rawBits;
    std::memmove(logical + 1, logical, sizeof logical - sizeof logical[0]);
    logical[0] = state;
    uint32_t repeating = 0;
    for (int b = 0; b < kLogicalButtons; ++b) {
        held[b] = (state & (1u << b)) ? static_cast<uint16_t>(held[b] + 1) : 0;
        int n = held[b];
        // Fires at frames 20, 25, 30 and 35 of a hold, then every third frame from 40 to 58, then
        // on every frame from 60.
        bool fire = (n >= 20 && n <= 39 && (n - 20) % 5 == 0) || (n >= 40 && n <= 59 && (n - 40) % 3 == 0) || n >= 60;
        if (fire) repeating |= 1u << b;
    }
    // The first frame of a press comes from Pressed, which compares logical[0] with logical[1] and
    // so needs the history shifted already.
    repeat = repeating | Pressed();
}

// The old mask must be handed over before it is overwritten. With the defaults, SetJumpMask(16)
// leaves jump on 16 and shot on 64. Only jump, shot, angle and pause trade places.
void PlayerInput::SetSwapping(int target, const int (&others)[3], uint32_t bit) {
    for (int other : others)
        if (mask[other] == bit) mask[other] = mask[target];
    mask[target] = bit;
}

void PlayerInput::SetJumpMask(uint32_t bit) { SetSwapping(kJump, {kShot, kAngle, kPause}, bit); }
void PlayerInput::SetShotMask(uint32_t bit) { SetSwapping(kShot, {kJump, kAngle, kPause}, bit); }
void PlayerInput::SetAngleMask(uint32_t bit) { SetSwapping(kAngle, {kShot, kJump, kPause}, bit); }
void PlayerInput::SetPauseMask(uint32_t bit) { SetSwapping(kPause, {kShot, kJump, kAngle}, bit); }

void PlayerInput::SetMaskOf(uint16_t button, uint32_t bit) {
    switch (button) {
        case kButtonJump: SetJumpMask(bit); break;
        case kButtonShot: SetShotMask(bit); break;
        case kButtonAngle: SetAngleMask(bit); break;
        case kButtonPause: SetPauseMask(bit); break;
        default: break;
    }
}

PlayerInput& InputOf(int player) {
    // "Nobody" (4) and other strays read a pad that is never pressed.
    static PlayerInput nobody;
    if (player < 0 || player >= kInputPlayers) {
        // Reset on every call, so nothing a caller wrote into the shared stray input lasts until
        // the next.
        nobody.Reset();
        return nobody;
    }
    return inputs[player];
}

void SampleInput(int player, uint32_t padBits, const uint8_t keys[256]) {
    if (player < 0 || player >= kInputPlayers) return;
    inputs[player].Sample(player, padBits, keys);
}

void ResetAllInput() {
    for (PlayerInput& input : inputs) input.Reset();
}

int PadButtonNumber(uint32_t mask) {
    // Without this the loop below would never end, as zero has no set bit.
    if (mask == 0) return 0;
    int position = 1;
    while (!(mask & 1u)) {
        mask >>= 1;
        ++position;
    }
    return position - 4;
}

void AssignFromNewPress(uint16_t button, int lastPlayer) {
    // Keys make pad bits too: a key press is not a pad button. The key may be
    // up again already (a tap shorter than a frame) though the snapshot this
    // frame's bits came from had it down, so that snapshot counts as well.
    if (Keyboard::AnyDown()) return;
    RequestSe(kSeDecide);
    for (int p = 0; p <= lastPlayer && p < kInputPlayers; ++p) {
        // The mask drops the four direction bits, so a direction can't be assigned to a button.
        uint32_t fresh = inputs[p].RawNewPress() & kAnyPadButton;
        // Keeps just the lowest new bit when several arrive together: 80 (64 and 16) gives 16.
        // Each player's press changes that player's own masks.
        if (fresh) inputs[p].SetMaskOf(button, fresh & (~fresh + 1));
    }
}
