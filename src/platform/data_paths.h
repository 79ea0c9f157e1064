#pragma once
#include <string>
#include <vector>

// Where the game reads its data (img/, bin/, se/, bgm/) and keeps savedata.bin.
struct DataLocation {
    bool found = false;
    std::string dataDir;                // directory holding img/ and bin/
    std::string savePath;               // full path of savedata.bin
    std::vector<std::string> searched;  // every place looked at, for the error message
};

// The working directory when it holds img/ and bin/ (data and save there);
// otherwise data/ beside the executable or ../share/permoka/, with the save in
// $XDG_DATA_HOME/permoka/ (default ~/.local/share/permoka/), on Windows in the
// preferences folder SDL gives (%APPDATA%\permoka\).
DataLocation FindDataLocation();

// True when dir holds both img/ and bin/.
bool IsDataDir(const std::string& dir);

// The data directory every loader reads from ("." until set).
void SetDataDir(const std::string& dir);
const std::string& DataDir();
// DataDir() + "/" + relative, e.g. DataPath("img/MapChip.bmp").
std::string DataPath(const std::string& relative);

// Creates dir and its parents; false when that fails.
bool MakeDirectories(const std::string& dir);

// Reads a regular file whole into text, at most maxBytes (the rest is left
// unread). Anything but a regular file (a directory, a FIFO, a device) is
// refused without blocking. false with errno set on failure: ENOENT for a
// missing file, EINVAL for one that is not a regular file.
bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string& text);

// Writes text as the whole of path, never leaving it damaged: to a temporary
// beside it (created exclusively, never through a link, with the old file's
// permissions), flushed to disk and renamed over it. Temporaries that killed
// processes left are removed. Anything there that is not a regular file (a
// device, a FIFO, a directory, or a link to one) is refused and left alone.
// false and a reason on failure (path untouched).
bool ReplaceFile(const std::string& path, const std::string& text, std::string& error);
