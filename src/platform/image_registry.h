#pragma once
#include <string>

// Every picture comes from an image under img/ of the data directory, loaded
// once by name and cut into rectangles that are also made once and shared.
// A name that failed to load keeps its -1 and is not tried again.

// name relative to img/ (e.g. "MapChip.bmp"); the handle, or -1.
int LoadImage(const std::string& name);
// A rectangle of a registered image; cached by (source, x, y, width, height).
int DeriveImage(int x, int y, int width, int height, int source);
void UnloadImage(int handle);
// Set while the game shuts down, before the long-lived HUD and backdrops go:
// the registry goes with the video, so they leave their images to it.
void SetImagesClosing(bool closing);
bool ImagesClosing();
// Whether the rectangle lies wholly inside an image of that size (no overflow
// for any int values).
bool RectangleInside(int x, int y, int width, int height, int sourceWidth, int sourceHeight);

// Reads the colour of palette entry 0 of an 8-bit BMP: 0 and the colour, or -1.
int ReadColorKey(const std::string& path, int& red, int& green, int& blue);

// How many image files the registry has asked the platform to load (for tests).
int ImageFileLoads();
// Forgets every entry (tests; the game never needs it).
void ResetImageRegistry();
