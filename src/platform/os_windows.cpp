// The Windows side of os.h, and the one file that includes windows.h. Paths
// are UTF-8 with '/' inside the game and wide at the API.
#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
#include <mmsystem.h>
#include <psapi.h>
#include <shellapi.h>
// windows.h would turn our ReplaceFile into its own ReplaceFileA.
#undef ReplaceFile

#include <SDL.h>

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cwchar>

#include "platform/os.h"

namespace Os {
namespace {

std::wstring Widen(const std::string& text) {
    if (text.empty()) return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

std::string Narrow(const wchar_t* wide, size_t length) {
    if (length == 0) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(length), text.data(), n, nullptr, nullptr);
    return text;
}

// Windows takes '/' as well as '\'; the game splits paths at '/' only.
std::string ForwardSlashes(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The system's words for an error, without the line end it puts after them.
std::string Reason(DWORD code) {
    wchar_t* buffer = nullptr;
    DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text = n ? Narrow(buffer, n) : "error " + std::to_string(code);
    if (buffer) LocalFree(buffer);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.'))
        text.pop_back();
    return text;
}

int ErrnoOf(DWORD code) {
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    default:
        return EIO;
    }
}

}  // namespace

Utf8Arguments::Utf8Arguments(int& argc, char**& argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return;
    for (int i = 0; i < count; ++i) arguments.push_back(Narrow(wide[i], std::wcslen(wide[i])));
    LocalFree(wide);
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    argc = count;
    argv = pointers.data();
}

std::string ExecutableDir() {
    std::wstring buffer(32768, L'\0');
    DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0 || n >= buffer.size()) return ".";
    return FolderOf(ForwardSlashes(Narrow(buffer.data(), n)));
}

std::string CurrentDir() {
    std::wstring buffer(32768, L'\0');
    DWORD n = GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
    if (n == 0 || n >= buffer.size()) return ".";
    std::string dir = ForwardSlashes(Narrow(buffer.data(), n));
    if (dir.size() > 3 && dir.back() == '/') dir.pop_back();
    return dir;
}

std::string SaveDir() {
    // %APPDATA%\permoka\, made by SDL if it is not there yet.
    char* pref = SDL_GetPrefPath("", "permoka");
    if (!pref) return {};
    std::string dir = ForwardSlashes(pref);
    SDL_free(pref);
    while (dir.size() > 3 && dir.back() == '/') dir.pop_back();
    return dir;
}

bool Exists(const std::string& path) { return GetFileAttributesW(Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

bool IsDirectory(const std::string& path) {
    DWORD attributes = GetFileAttributesW(Widen(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsRegularFile(const std::string& path) {
    HANDLE file = CreateFileW(Widen(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool regular = GetFileType(file) == FILE_TYPE_DISK;
    CloseHandle(file);
    return regular;
}

long long RegularFileSize(const std::string& path) {
    if (!IsRegularFile(path)) return -1;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(Widen(path).c_str(), GetFileExInfoStandard, &data)) return -1;
    return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool MakeDirectory(const std::string& dir) {
    if (CreateDirectoryW(Widen(dir).c_str(), nullptr)) return true;
    if (GetLastError() == ERROR_ALREADY_EXISTS && IsDirectory(dir)) return true;
    errno = ErrnoOf(GetLastError());
    return false;
}

bool SameFile(const std::string& a, const std::string& b) {
    auto identify = [](const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
        HANDLE file = CreateFileW(Widen(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        bool ok = GetFileInformationByHandle(file, &info) != 0;
        CloseHandle(file);
        return ok;
    };
    BY_HANDLE_FILE_INFORMATION first{}, second{};
    return identify(a, first) && identify(b, second) && first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh && first.nFileIndexLow == second.nFileIndexLow;
}

FILE* OpenFile(const std::string& path, const char* mode) {
    return _wfopen(Widen(path).c_str(), Widen(mode).c_str());
}

FILE* OpenOutputFile(const std::string& path, std::string& reason) {
    std::wstring wide = Widen(path);
    DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        reason = "it is not a regular file";
        return nullptr;
    }
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        reason = Reason(GetLastError());
        return nullptr;
    }
    if (GetFileType(file) != FILE_TYPE_DISK) {  // a pipe or a device (NUL, CON, COM1)
        CloseHandle(file);
        reason = "it is not a regular file";
        return nullptr;
    }
    if (!SetEndOfFile(file)) {
        reason = Reason(GetLastError());
        CloseHandle(file);
        return nullptr;
    }
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(file);
        reason = "could not open it";
        return nullptr;
    }
    FILE* stream = _fdopen(fd, "wb");
    if (!stream) {
        _close(fd);
        reason = "could not open it";
    }
    return stream;
}

FileLock::FileLock(const std::string& path) {
    HANDLE file = CreateFileW(Widen(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return;
    }
    handle = file;
    for (int tries = 0; tries < 500; ++tries) {
        OVERLAPPED at{};
        if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) return;
        if (GetLastError() != ERROR_LOCK_VIOLATION && GetLastError() != ERROR_IO_PENDING) return;
        Sleep(10);
    }
}

FileLock::~FileLock() {
    if (handle) CloseHandle(static_cast<HANDLE>(handle));  // closing lets go of the lock
}

bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string& text) {
    text.clear();
    std::wstring wide = Widen(path);
    DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        errno = ErrnoOf(GetLastError());
        return false;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        errno = EINVAL;
        return false;
    }
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        errno = ErrnoOf(GetLastError());
        return false;
    }
    // A pipe or a device (CON, NUL, COM1) could block or never end: refused.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        errno = EINVAL;
        return false;
    }
    char buffer[4096];
    while (text.size() < maxBytes) {
        DWORD want = static_cast<DWORD>(maxBytes - text.size() < sizeof buffer ? maxBytes - text.size() : sizeof buffer);
        DWORD got = 0;
        if (!ReadFile(file, buffer, want, &got, nullptr)) {
            errno = ErrnoOf(GetLastError());
            CloseHandle(file);
            return false;
        }
        if (got == 0) break;
        text.append(buffer, got);
    }
    CloseHandle(file);
    return true;
}

namespace {

// Temporaries are "<name>.tmp.<pid>.<n>", as on POSIX: a game killed while
// saving leaves its own, which the next save removes once that game is gone.
std::string TemporaryPrefix(const std::string& path) { return path + ".tmp."; }

bool ProcessRunning(DWORD pid) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) return GetLastError() == ERROR_ACCESS_DENIED;  // someone else's: leave it
    DWORD code = 0;
    bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}

void RemoveStaleTemporaries(const std::string& path) {
    std::string dir = FolderOf(path);
    std::string prefix = TemporaryPrefix(NameOf(path));
    WIN32_FIND_DATAW found{};
    HANDLE listing = FindFirstFileW(Widen(dir + "/" + prefix + "*").c_str(), &found);
    if (listing == INVALID_HANDLE_VALUE) return;
    do {
        std::string name = Narrow(found.cFileName, std::wcslen(found.cFileName));
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        char* end = nullptr;
        unsigned long pid = std::strtoul(name.c_str() + prefix.size(), &end, 10);
        if (pid == 0 || !end || *end != '.') continue;
        if (pid == GetCurrentProcessId() || ProcessRunning(static_cast<DWORD>(pid))) continue;
        DeleteFileW(Widen(dir + "/" + name).c_str());
    } while (FindNextFileW(listing, &found));
    FindClose(listing);
}

bool Busy(DWORD code) {
    return code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION;
}

}  // namespace

bool ReplaceFile(const std::string& path, const std::string& text, std::string& error) {
    // A folder or a device in the file's place is someone's, not a file of ours.
    std::wstring target = Widen(path);
    if (Exists(path) && !IsRegularFile(path)) {
        error = path + " is not a regular file; it was left as it is";
        return false;
    }
    RemoveStaleTemporaries(path);
    // CREATE_NEW: never an existing file, never through a link.
    static unsigned counter = 0;
    std::string temporary;
    std::wstring wideTemporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = TemporaryPrefix(path) + std::to_string(GetCurrentProcessId()) + "." + std::to_string(++counter);
        wideTemporary = Widen(temporary);
        file = CreateFileW(wideTemporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (file == INVALID_HANDLE_VALUE) {
        error = "could not write a temporary file beside " + path + ": " + Reason(GetLastError());
        return false;
    }
    bool ok = true;
    size_t done = 0;
    while (ok && done < text.size()) {
        DWORD chunk = static_cast<DWORD>(text.size() - done < (1u << 20) ? text.size() - done : (1u << 20));
        DWORD wrote = 0;
        ok = WriteFile(file, text.data() + done, chunk, &wrote, nullptr) && wrote > 0;
        done += wrote;
    }
    ok = ok && FlushFileBuffers(file);
    DWORD code = ok ? 0 : GetLastError();
    if (!CloseHandle(file) && ok) {
        ok = false;
        code = GetLastError();
    }
    if (!ok) {
        error = "could not write " + path + ": " + Reason(code);
        DeleteFileW(wideTemporary.c_str());
        return false;
    }
    // A virus scanner or a backup program may hold the old file for a moment:
    // try again for about two seconds before giving up.
    for (int attempt = 0;; ++attempt) {
        if (MoveFileExW(wideTemporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        code = GetLastError();
        if (!Busy(code) || attempt == 40) break;
        Sleep(50);
    }
    error = "could not replace " + path + ": " + Reason(code);
    DeleteFileW(wideTemporary.c_str());
    return false;
}

// Windows has no absolute sleep on the steady clock: a waitable timer set to
// the time that is left, again until the deadline has passed (a timer may end
// a little early at the resolution of the system clock). The high-resolution
// kind (Windows 10 1803 and later) wakes within about a millisecond; older
// systems get the 1 ms system timer instead.
void SleepUntil(std::chrono::steady_clock::time_point deadline) {
    static HANDLE timer = [] {
        HANDLE made = CreateWaitableTimerExW(nullptr, nullptr, 0x00000002 /* CREATE_WAITABLE_TIMER_HIGH_RESOLUTION */,
                                             TIMER_ALL_ACCESS);
        if (!made) {
            timeBeginPeriod(1);
            made = CreateWaitableTimerW(nullptr, TRUE, nullptr);
        }
        return made;
    }();
    for (;;) {
        auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) return;
        auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count() / 100;  // 100 ns units
        if (ticks < 1) ticks = 1;
        LARGE_INTEGER due{};
        due.QuadPart = -static_cast<LONGLONG>(ticks);  // negative: relative to now
        if (!timer || !SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
            Sleep(static_cast<DWORD>(ticks / 10000 + 1));
            continue;
        }
        WaitForSingleObject(timer, INFINITE);
    }
}

// Windows always has a sound system; SDL finds out quickly whether a device is there.
bool SoundMayBeThere() { return true; }

// A Windows desktop always runs on a display driver with Direct3D behind it.
bool GpuDeviceExists() { return true; }

const void* MapWholeFile(const std::string&, size_t&) { return nullptr; }

// The game's own copy in its data, else one the player installed in Windows
// (for all users, or for one since Windows 10 1809).
std::string FindFontFile(const std::string& dataDir, std::string& error) {
    std::vector<std::string> candidates{dataDir + "/fonts/ipag.ttf"};
    wchar_t windows[MAX_PATH];
    UINT n = GetWindowsDirectoryW(windows, MAX_PATH);
    if (n > 0 && n < MAX_PATH) candidates.push_back(ForwardSlashes(Narrow(windows, n)) + "/Fonts/ipag.ttf");
    if (const wchar_t* local = _wgetenv(L"LOCALAPPDATA"))
        candidates.push_back(ForwardSlashes(Narrow(local, std::wcslen(local))) + "/Microsoft/Windows/Fonts/ipag.ttf");
    for (const std::string& file : candidates)
        if (IsRegularFile(file)) return file;
    error = "the font IPAGothic (" + candidates[0] + ") is missing; unpack the game's zip again";
    return {};
}

void OnEndRequest(void (*onEnd)(int)) {
    // Ctrl-C in the sim's console; the game's window has its own close request.
    std::signal(SIGINT, onEnd);
    std::signal(SIGTERM, onEnd);
}

// Windows has no file-size signal: a write past a quota simply fails.
void IgnoreFileSizeSignal() {}

// No X connection to lose; a window closed from outside arrives as SDL_QUIT.
void OnDisplayLost(void (*)()) {}

long ResidentKiB() {
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
    return static_cast<long>(counters.WorkingSetSize / 1024);
}

}  // namespace Os
#endif  // _WIN32
