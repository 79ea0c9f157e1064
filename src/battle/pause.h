#pragma once

// The pause of a running battle (the flag is State().paused): the toggle with
// its sound, and the overlay that says how to leave it.
void TogglePause();
// Draws the overlay while paused; a pause that outlived its battle ends here.
void DrawPauseOverlay();
