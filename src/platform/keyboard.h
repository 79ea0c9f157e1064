#pragma once
#include <cstdint>

// The keyboard as a 256-byte snapshot indexed by the PC key numbers the game
// uses (Escape 1, Enter 28, arrows 200/208/203/205, ...). Every key that has
// such a number is mapped, so "any key down" sees the whole keyboard.
namespace Keyboard {

enum Key : int {
    kEscape = 1, kBackspace = 14, kQ = 16, kY = 21, kEnter = 28, kG = 34, kH = 35, kJ = 36,
    kBackslash = 43, kZ = 44, kX = 45, kC = 46, kN = 49, kPeriod = 52, kSlash = 53,
    kPad8 = 72, kPad4 = 75, kPad5 = 76, kPad6 = 77, kPad2 = 80,
    kUp = 200, kLeft = 203, kRight = 205, kEnd = 207, kDown = 208,
};

// Fills out[256]: 1 while the key is down, else 0.
void Read(uint8_t out[256]);

// True when any key is down now, or was down in the snapshot the last Read
// gave (a tap that the snapshot caught counts, though the key is up again).
// Reads nothing away: the next Read still sees every tap.
bool AnyDown();

// Scripted input (permoka-sim, tests): while set, Read copies these 256 bytes
// instead of looking at the real keyboard. nullptr returns to the real one.
void SetScripted(const uint8_t* keys);

// A key that went down since the last Read counts as down in the next Read even
// if it came up again in between, so a tap shorter than a frame is not lost.
void NoteKeyDown(int scancode);

// The key number of an SDL scancode, 0 for a key without one.
int KeyNumberOfScancode(int scancode);

}  // namespace Keyboard
