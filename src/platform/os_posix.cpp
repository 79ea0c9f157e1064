// The POSIX side of os.h (Linux; the browser build too).
#ifndef _WIN32
#include "platform/os.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace Os {

Utf8Arguments::Utf8Arguments(int&, char**&) {}

std::string ExecutableDir() {
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return ".";
    buffer[n] = '\0';
    std::string path(buffer);
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string CurrentDir() {
    char cwd[4096];
    return getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string(".");
}

std::string SaveDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/permoka";
    if (home && home[0]) return std::string(home) + "/.local/share/permoka";
    return {};
}

bool Exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

long long RegularFileSize(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? static_cast<long long>(st.st_size) : -1;
}

bool MakeDirectory(const std::string& dir) { return mkdir(dir.c_str(), 0755) == 0 || errno == EEXIST; }

bool SameFile(const std::string& first, const std::string& second) {
    char a[PATH_MAX], b[PATH_MAX];
    return realpath(first.c_str(), a) && realpath(second.c_str(), b) && std::string(a) == b;
}

FILE* OpenFile(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

FILE* OpenOutputFile(const std::string& path, std::string& reason) {
    // Non-blocking and checked again once open: a FIFO put there meanwhile
    // neither holds the open nor gets written.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        fd = -1;
        errno = EINVAL;
    }
    if (fd < 0) {
        reason = errno == EINVAL || errno == ENXIO ? std::string("it is not a regular file") : std::strerror(errno);
        return nullptr;
    }
    FILE* file = nullptr;
    if (::ftruncate(fd, 0) != 0 || ::fcntl(fd, F_SETFL, 0) != 0 || !(file = ::fdopen(fd, "w"))) {
        reason = std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    return file;
}

FileLock::FileLock(const std::string& path) {
    const int flags = O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK;
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | flags, 0644);
    if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_RDONLY | flags);  // another user's program made it
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        fd = -1;
    }
    if (fd < 0) return;
    for (int tries = 0; tries < 500; ++tries) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return;
        if (errno != EWOULDBLOCK && errno != EINTR) return;
        ::usleep(10000);
    }
}

FileLock::~FileLock() {
    if (fd >= 0) ::close(fd);  // lets go of the lock
}

bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string& text) {
    text.clear();
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return false;
    if (!S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return false;
    }
    // Non-blocking: if a FIFO is swapped in between the check and the open,
    // the open still returns at once, and fstat refuses it below.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        errno = EINVAL;
        return false;
    }
    char buffer[4096];
    while (text.size() < maxBytes) {
        size_t want = maxBytes - text.size() < sizeof buffer ? maxBytes - text.size() : sizeof buffer;
        ssize_t n = read(fd, buffer, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int saved = errno;
            close(fd);
            errno = saved;
            return false;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    return true;
}

namespace {

// Temporaries are "<name>.tmp.<pid>.XXXXXX": a game killed while saving leaves
// its own, which the next save removes once that game is gone; the temporary
// of a game still running is never touched.
std::string TemporaryPrefix(const std::string& path) { return path + ".tmp."; }

void RemoveStaleTemporaries(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    std::string prefix = TemporaryPrefix(slash == std::string::npos ? path : path.substr(slash + 1));
    DIR* listing = ::opendir(dir.c_str());
    if (!listing) return;
    while (const dirent* entry = ::readdir(listing)) {
        std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        char* end = nullptr;
        long pid = std::strtol(name.c_str() + prefix.size(), &end, 10);
        if (pid <= 0 || !end || *end != '.') continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // still running
        ::unlinkat(::dirfd(listing), name.c_str(), 0);
    }
    ::closedir(listing);
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool ReplaceFile(const std::string& path, const std::string& text, std::string& error) {
    // A device, a FIFO or a directory in the file's place is someone's, not a
    // file of ours: it is never replaced (a link is followed to see what it names).
    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        error = path + " is not a regular file; it was left as it is";
        return false;
    }
    RemoveStaleTemporaries(path);
    std::string temporary = TemporaryPrefix(path) + std::to_string(::getpid()) + ".XXXXXX";
    // mkostemp creates it with O_EXCL: never an existing file, never through a link.
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        error = "could not write a temporary file beside " + path + ": " + std::strerror(errno);
        return false;
    }
    // The new file gets the old one's permissions (a new one: readable by all).
    mode_t mode = exists ? (old.st_mode & 07777) : 0644;
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
    int saved = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        error = "could not write " + path + ": " + std::strerror(saved);
        ::unlink(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = "could not replace " + path + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself reaches the disk with the directory.
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

// The steady clock is CLOCK_MONOTONIC, and an absolute deadline cannot drift
// however often the sleep is interrupted; the kernel wakes us within its timer
// slack (50 µs by default), so there is nothing to gain from spinning the last
// stretch.
void SleepUntil(std::chrono::steady_clock::time_point deadline) {
    auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline.time_since_epoch()).count();
    timespec at{};
    at.tv_sec = static_cast<time_t>(since / 1000000000);
    at.tv_nsec = static_cast<long>(since % 1000000000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}

// A sound server's socket, a sound card's device node, or a driver the user
// chose. Without any, SDL would spend up to a tenth of a second probing
// PulseAudio and ALSA (and ALSA would fill the terminal with its complaints)
// only to find nothing.
bool SoundMayBeThere() {
    if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER") || std::getenv("AUDIODEV")) return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        const std::string dir = runtime;
        if (Exists(dir + "/pulse/native") || Exists(dir + "/pipewire-0")) return true;
    }
    if (Exists("/run/pulse/native") || Exists("/var/run/pulse/native") || Exists("/dev/dsp")) return true;
    if (DIR* snd = opendir("/dev/snd")) {
        bool card = false;
        while (dirent* entry = readdir(snd))
            if (std::strncmp(entry->d_name, "pcm", 3) == 0) card = true;
        closedir(snd);
        if (card) return true;
    }
    return false;
}

// Any device node a GPU driver makes. Without one, OpenGL can only be a
// software rasteriser, and loading it just to find that out is costly.
bool GpuDeviceExists() {
    bool found = false;
    if (DIR* dri = opendir("/dev/dri")) {
        while (dirent* entry = readdir(dri))
            if (!std::strncmp(entry->d_name, "renderD", 7) || !std::strncmp(entry->d_name, "card", 4)) found = true;
        closedir(dri);
    }
    return found || access("/dev/nvidia0", F_OK) == 0 || access("/dev/nvidiactl", F_OK) == 0;
}

#ifdef __EMSCRIPTEN__
// No fontconfig in a browser: the font travels with the web data. The node
// build of the sim finds it where Debian installs it.
std::string FindFontFile(const std::string& dataDir, std::string& error) {
    for (const std::string& file :
         {dataDir + "/font/ipag.ttf", std::string("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf")})
        if (access(file.c_str(), R_OK) == 0) return file;
    error = "the font IPAGothic (font/ipag.ttf) is missing from the game's data";
    return {};
}
#else
std::string FindFontFile(const std::string&, std::string& error) {
    // Where the package fonts-ipafont-gothic puts it (the file fontconfig
    // names for IPAGothic there): asking fontconfig first means parsing its
    // whole configuration and reading every font cache, a tenth of the start.
    // A configuration the user names is asked, as it may say otherwise.
    const char* const kPackaged = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
    const bool configured = std::getenv("FONTCONFIG_FILE") || std::getenv("FONTCONFIG_PATH");
    if (!configured && access(kPackaged, R_OK) == 0 && IsRegularFile(kPackaged)) return kPackaged;
    if (!FcInit()) {
        error = "fontconfig could not start";
        return {};
    }
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("IPAGothic"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    if (match) {
        FcChar8* family = nullptr;
        FcChar8* path = nullptr;
        bool isIpa = false;
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
            const char* name = reinterpret_cast<const char*>(family);
            if (std::strstr(name, "IPAGothic") || std::strstr(name, "IPAゴシック")) isIpa = true;
        }
        if (isIpa && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
            file = reinterpret_cast<const char*>(path);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    if (file.empty()) error = "the font IPAGothic was not found; install the package fonts-ipafont-gothic";
    return file;
}
#endif

const void* MapWholeFile(const std::string& path, size_t& size) {
#ifdef __EMSCRIPTEN__
    (void)path;
    (void)size;
    return nullptr;
#else
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info {};
    void* mapped = MAP_FAILED;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        mapped = mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (mapped == MAP_FAILED) return nullptr;
    size = static_cast<size_t>(info.st_size);
    return mapped;
#endif
}

void OnEndRequest(void (*onEnd)(int)) {
    std::signal(SIGINT, onEnd);
    std::signal(SIGTERM, onEnd);
    std::signal(SIGHUP, onEnd);  // the terminal went away: end as for SIGTERM, with the save
    IgnoreFileSizeSignal();
}

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

namespace {

// Xlib's own types, without its headers: SDL loads libX11 at run time, and so
// do we; it is the same library, so the handler set here is the one Xlib calls
// for SDL's connection too.
using IOErrorHandler = int (*)(void* display);
using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler);

void (*lostHook)() = nullptr;

int Lost(void*) {
    void (*hook)() = lostHook;
    lostHook = nullptr;  // once, even if the hook itself meets the dead connection
    if (hook) hook();
    // Xlib's own handler would call exit(), whose clean-up may wait on locks
    // that this very call (perhaps on another thread) holds: end at once.
    _exit(1);
}

}  // namespace

void OnDisplayLost(void (*onLost)()) {
#ifdef __EMSCRIPTEN__
    (void)onLost;  // a page has no display connection to lose
    return;
#endif
    const char* display = std::getenv("DISPLAY");
    if (!display || !display[0]) return;  // no X server to lose
    // Kept open for the life of the process.
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY);
    if (!x11) return;
    auto set = reinterpret_cast<SetIOErrorHandler>(dlsym(x11, "XSetIOErrorHandler"));
    if (!set) return;
    lostHook = onLost;
    set(&Lost);
}

long ResidentKiB() {
    long pages = 0, resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace Os
#endif  // !_WIN32
