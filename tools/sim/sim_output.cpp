#include "sim_output.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool CheckOutputPath(const std::string& path, const std::string& what, std::string& error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return true;  // new, or a file to replace
    error = "cannot write " + what + " " + path + ": it is not a regular file";
    return false;
}

OutputFile::~OutputFile() {
    if (file) std::fclose(file);
}

bool OutputFile::Open(const std::string& path_, const std::string& what_, std::string& error) {
    path = path_;
    what = what_;
    failure.clear();
    if (!CheckOutputPath(path, what, error)) return false;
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
        error = "cannot write " + what + " " + path + ": " +
                (errno == EINVAL || errno == ENXIO ? std::string("it is not a regular file") : std::strerror(errno));
        return false;
    }
    if (::ftruncate(fd, 0) != 0 || ::fcntl(fd, F_SETFL, 0) != 0 || !(file = ::fdopen(fd, "w"))) {
        error = "cannot write " + what + " " + path + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    return true;
}

void OutputFile::Fail(int error) {
    if (failure.empty()) failure = "could not write " + what + " " + path + ": " + std::strerror(error ? error : EIO);
}

void OutputFile::Write(const std::string& text) {
    if (!file || Failed()) return;
    if (std::fwrite(text.data(), 1, text.size(), file) != text.size()) Fail(errno);
}

bool OutputFile::Close() {
    if (!file) return !Failed();
    if (std::fflush(file) != 0) Fail(errno);
    if (std::fclose(file) != 0) Fail(errno);
    file = nullptr;
    return !Failed();
}
