/*
 * Holds one constant row of tuning values per character, handed out through a range-checked
 * lookup.
 */
#include "player/character_def.h"

#include "platform/sound_names.h"

// The row index is the character number. Rows 1 and 2 set runMotionSpeed to 999.9, far above their
// maxSpeedX.
const CharacterDef kCharacterDefs[kCharacterCount] = {
    {0, 0.72f, 0.5f, 6.0f, 7.4f, 0.14f, 9.7f, 1.0f, 4, 1, 2, 40, 24, kSeJumpA, kSeLandA, "bin/Boy.bin"},
    {1, 1.2f, 0.5f, 999.9f, 6.8f, 0.19f, 12.5f, 1.1f, 5, 3, 4, 50, 24, kSeJumpA, kSeLandA, "bin/Girl.bin"},
    {2, 0.6f, 0.5f, 999.9f, 8.5f, 0.16f, 5.5f, 0.3f, 3, 5, 6, 30, 18, kSeJumpC, kSeLandC, "bin/Space.bin"},
};

const CharacterDef* CharacterDefOf(int character) {
    if (character < 0 || character >= kCharacterCount) return nullptr;
    return &kCharacterDefs[character];
}
