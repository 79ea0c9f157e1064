#pragma once
// Everything that differs between the operating systems the game runs on
// (os_posix.cpp, os_windows.cpp). Paths are UTF-8 with '/' between folders on
// every system; the Windows side widens them at its API.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace Os {

// Points argc and argv at the program's arguments in UTF-8 for as long as it
// lives (Windows hands main() its ANSI code page; POSIX passes them as they are).
class Utf8Arguments {
public:
    Utf8Arguments(int& argc, char**& argv);

private:
    std::vector<std::string> arguments;
    std::vector<char*> pointers;
};

// The folder of the running executable; "." when it cannot be told.
std::string ExecutableDir();
// The working directory; "." when it cannot be told.
std::string CurrentDir();
// Where the save and the replays live when the working directory holds no
// data: $XDG_DATA_HOME/permoka (default ~/.local/share/permoka) on POSIX,
// SDL's preferences folder on Windows. Empty when there is none.
std::string SaveDir();

bool Exists(const std::string& path);
bool IsDirectory(const std::string& path);
// A regular file, not a folder, a FIFO or a device (which could block a reader).
bool IsRegularFile(const std::string& path);
// The size of a regular file in bytes; -1 for anything else or nothing.
long long RegularFileSize(const std::string& path);
// Makes one folder; true when it is there afterwards.
bool MakeDirectory(const std::string& dir);
// True when both name the same existing file.
bool SameFile(const std::string& a, const std::string& b);
// fopen for a UTF-8 path. Pass a binary mode: text mode would turn "\n" into
// CRLF on Windows.
FILE* OpenFile(const std::string& path, const char* mode);

// Opens path for writing from its start (made if missing), without blocking
// and never anything but a regular file; binary. nullptr with a reason.
FILE* OpenOutputFile(const std::string& path, std::string& reason);

// An exclusive lock on the file at path (made if missing), held while this
// lives. A holder that does not let go within about five seconds is taken to
// be hung, and this goes ahead without the lock.
class FileLock {
public:
    explicit FileLock(const std::string& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    void* handle = nullptr;
    int fd = -1;
};

// Reads a regular file whole into text, at most maxBytes (the rest is left
// unread). Anything but a regular file (a directory, a FIFO, a device) is
// refused without blocking. false with errno set on failure: ENOENT for a
// missing file, EINVAL for one that is not a regular file.
bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string& text);

// Writes text as the whole of path, never leaving it damaged: to a temporary
// beside it (created exclusively, never through a link, with the old file's
// permissions where the system has them), flushed to disk and moved over it;
// on Windows the move is retried for a moment while another program (a virus
// scanner, a backup) holds the file. Temporaries that killed processes left
// are removed. false and a reason on failure (path untouched).
bool ReplaceFile(const std::string& path, const std::string& text, std::string& error);

// Sleeps until the steady clock reads deadline (returns at once when it has passed).
void SleepUntil(std::chrono::steady_clock::time_point deadline);

// Whether a sound device could be there at all (POSIX: a card, a sound server,
// a driver the user chose). When false the game runs silent without asking SDL.
bool SoundMayBeThere();
// Whether a GPU driver is there; without one our own drawing beats OpenGL's
// software rasteriser.
bool GpuDeviceExists();

// The font file of IPAGothic: fontconfig's choice on POSIX, fonts/ipag.ttf in
// the data folder on Windows. Empty, with a reason, when there is none.
std::string FindFontFile(const std::string& dataDir, std::string& error);

// A regular file mapped read-only for the rest of the run (the font: reading
// it through a stream cost a seek and a read per glyph table touched). Null
// where the system has no such mapping or the file cannot be mapped; the
// caller then reads the file its usual way.
const void* MapWholeFile(const std::string& path, size_t& size);

// onEnd(signal) for the requests to end the program from outside (Ctrl-C, a
// kill, the terminal going away); a file-size limit is ignored as below.
void OnEndRequest(void (*onEnd)(int));
// Past a file-size limit a write then fails (EFBIG) and is reported like a
// full disk, instead of a signal ending the program before it saves.
void IgnoreFileSizeSignal();
// When the display connection goes (POSIX: the X server), onLost runs once
// before the process ends with status 1. Does nothing where there is no such
// connection.
void OnDisplayLost(void (*onLost)());

// The process's resident memory in KiB; 0 when unknown.
long ResidentKiB();

}  // namespace Os
