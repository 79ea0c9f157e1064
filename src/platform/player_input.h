#pragma once
#include <cstdint>

// Each player's pad, merged with that player's fixed keyboard keys, becomes
// nine logical buttons with 60 frames of history and auto-repeat.

enum Button : uint16_t {
    kButtonUp = 1,
    kButtonDown = 2,
    kButtonLeft = 4,
    kButtonRight = 8,
    kButtonShot = 16,   // cancel in menus
    kButtonJump = 32,   // confirm in menus
    kButtonAngle = 64,
    kButtonExtra = 128,
    kButtonPause = 256,
};

constexpr uint16_t kAnyDirection = 15;
constexpr uint16_t kAnyButton = 496;
constexpr uint32_t kAnyPadButton = 65520;
constexpr int kLogicalButtons = 9;
constexpr int kInputHistory = 60;
constexpr int kInputPlayers = 4;

// Default pad bit behind each logical button (by button bit number).
constexpr uint32_t kDefaultMasks[kLogicalButtons] = {8, 1, 2, 4, 16, 64, 512, 32, 32768};

class PlayerInput {
public:
    PlayerInput();

    uint16_t logical[kInputHistory];  // index 0 = this frame
    uint16_t held[kLogicalButtons];   // frames each button has been down
    uint32_t repeat;
    uint32_t raw[kInputHistory];      // merged raw pad bits, index 0 = this frame
    uint32_t mask[kLogicalButtons];   // raw bits behind each logical button

    void Reset();  // zero history, default masks
    void Sample(int player, uint32_t padBits, const uint8_t keys[256]);
    // One frame whose logical state is already known (replays): history,
    // counters and repeat move on exactly as Sample moves them.
    void PushLogical(uint16_t state, uint32_t rawBits);

    uint16_t Held() const { return logical[0]; }
    uint16_t Pressed() const { return static_cast<uint16_t>(logical[0] & ~logical[1]); }
    uint16_t Released() const { return static_cast<uint16_t>(logical[1] & ~logical[0]); }
    uint32_t Repeat() const { return repeat; }
    uint32_t RawNewPress() const { return raw[0] & ~raw[1]; }

    uint32_t JumpMask() const { return mask[5]; }
    uint32_t ShotMask() const { return mask[4]; }
    uint32_t AngleMask() const { return mask[6]; }
    uint32_t PauseMask() const { return mask[8]; }
    // Assign with swap: a button that held the new bit takes the old one.
    void SetJumpMask(uint32_t bit);
    void SetShotMask(uint32_t bit);
    void SetAngleMask(uint32_t bit);
    void SetPauseMask(uint32_t bit);
    // By logical button value (kButtonJump, kButtonShot, kButtonAngle, kButtonPause).
    void SetMaskOf(uint16_t button, uint32_t bit);

private:
    void SetSwapping(int target, const int (&others)[3], uint32_t bit);
};

PlayerInput& InputOf(int player);
void SampleInput(int player, uint32_t padBits, const uint8_t keys[256]);
void ResetAllInput();

// Bit tests, so game code never compares bare numbers.
inline bool HasUp(uint32_t bits) { return bits & kButtonUp; }
inline bool HasDown(uint32_t bits) { return bits & kButtonDown; }
inline bool HasLeft(uint32_t bits) { return bits & kButtonLeft; }
inline bool HasRight(uint32_t bits) { return bits & kButtonRight; }
inline bool HasShot(uint32_t bits) { return bits & kButtonShot; }
inline bool HasJump(uint32_t bits) { return bits & kButtonJump; }
inline bool HasAngle(uint32_t bits) { return bits & kButtonAngle; }
inline bool HasExtra(uint32_t bits) { return bits & kButtonExtra; }
inline bool HasPause(uint32_t bits) { return bits & kButtonPause; }
inline bool HasAnyDirection(uint32_t bits) { return bits & kAnyDirection; }
inline bool HasAnyButton(uint32_t bits) { return bits & kAnyButton; }
inline bool HasAnyPadButton(uint32_t bits) { return bits & kAnyPadButton; }

// 1-based position of the lowest set bit, minus 4 (16 gives 1, 32768 gives 12).
int PadButtonNumber(uint32_t mask);

// The key-configuration action: a new pad press of any of players 0..lastPlayer
// becomes the pad bit of button. Ignored while any keyboard key is down.
void AssignFromNewPress(uint16_t button, int lastPlayer);
