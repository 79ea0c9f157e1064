#pragma once
#include <string>

// Writes OUTDIR/img/*.bmp and OUTDIR/bin/*.bin (directories created as needed).
bool WritePictures(const std::string& outDir, std::string& error);

// Draws every motion of every motion file, frame by frame and labelled, into a PNG.
// dataDir empty: the pictures are generated in memory first.
bool WriteContactSheet(const std::string& dataDir, const std::string& pngPath, std::string& error);
