#include "platform/data_paths.h"

#include <cerrno>
#include <fcntl.h>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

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
