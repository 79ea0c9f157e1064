#pragma once

// The only way points are added: capped at 999999999; crossing an extend
// threshold gives one life and its sound.
void AddScore(int player, int points);
