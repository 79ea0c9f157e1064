#pragma once

// The pause of a running battle (the flag is State().paused): the toggle with
// its sound, and the overlay that says how to leave it.
void TogglePause();
// Logic, after the updates: lifts a pause the battle left behind when the game
// went elsewhere. The overlay only draws.
void SettlePause();
void DrawPauseOverlay();
