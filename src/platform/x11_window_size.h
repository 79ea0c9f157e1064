#pragma once

struct SDL_Window;

// The size the X server really gives a window, which SDL does not always
// know: without a window manager a full-screen request changes nothing on the
// server, yet SDL takes the window to be the desktop's size. False when the
// window is not an X11 one or the server cannot be asked.
bool X11WindowSize(SDL_Window* window, int& width, int& height);
