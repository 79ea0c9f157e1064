#pragma once

// When the X connection goes (the server ends, or the window is destroyed
// from outside with xkill), Xlib ends the process from inside whatever call
// noticed it. Installing this first gives the game a last word: onLost runs
// (once) before the process ends with status 1. Does nothing without a
// DISPLAY or libX11. Call before the window opens.
namespace XConnection {

void OnLost(void (*onLost)());

}  // namespace XConnection
