#include "platform/data_paths.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {
std::string dataDir = ".";

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string ExecutableDir() {
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return ".";
    buffer[n] = '\0';
    std::string path(buffer);
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}
}  // namespace

bool IsDataDir(const std::string& dir) { return IsDirectory(dir + "/img") && IsDirectory(dir + "/bin"); }

bool MakeDirectories(const std::string& dir) {
    if (dir.empty() || IsDirectory(dir)) return true;
    size_t slash = dir.rfind('/');
    if (slash != std::string::npos && slash > 0 && !MakeDirectories(dir.substr(0, slash))) return false;
    return mkdir(dir.c_str(), 0755) == 0 || errno == EEXIST;
}

DataLocation FindDataLocation() {
    DataLocation location;
    char cwd[4096];
    std::string here = getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string(".");
    location.searched.push_back(here);
    if (IsDataDir(here)) {
        location.found = true;
        location.dataDir = here;
        location.savePath = here + "/savedata.bin";
        return location;
    }
    std::string exeDir = ExecutableDir();
    for (const std::string& candidate : {exeDir + "/data", exeDir + "/../share/permoka"}) {
        location.searched.push_back(candidate);
        if (IsDataDir(candidate)) {
            location.found = true;
            location.dataDir = candidate;
            break;
        }
    }
    std::string saveDir;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (xdg && xdg[0] == '/') saveDir = std::string(xdg) + "/permoka";
    else if (home && home[0]) saveDir = std::string(home) + "/.local/share/permoka";
    else saveDir = here;
    location.savePath = saveDir + "/savedata.bin";
    return location;
}

void SetDataDir(const std::string& dir) { dataDir = dir.empty() ? "." : dir; }
const std::string& DataDir() { return dataDir; }
std::string DataPath(const std::string& relative) { return dataDir + "/" + relative; }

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
#ifdef __EMSCRIPTEN__
    // In a browser the file is in memory until the page copies it to IndexedDB.
    EM_ASM({ if (Module.permokaSync) Module.permokaSync(); });
#endif
    return true;
}
