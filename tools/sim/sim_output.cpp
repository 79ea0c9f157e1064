/*
 * Writes text to one output file and keeps the first thing that goes wrong. Open turns down a path
 * that exists as something other than a regular file, Write does nothing once a failure is held,
 * and Close gives the final verdict, so a caller can check once at the end.
 */
#include "sim_output.h"

#include <cerrno>
#include <cstring>

#include "platform/os.h"

bool CheckOutputPath(const std::string& path, const std::string& what, std::string& error) {
    if (!Os::Exists(path) || Os::IsRegularFile(path)) return true;  // new, or a file to replace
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
    // Binary, so the lines are the same bytes on every system.
    std::string reason;
    file = Os::OpenOutputFile(path, reason);
    if (!file) {
        error = "cannot write " + what + " " + path + ": " + reason;
        return false;
    }
    return true;
}

void OutputFile::Fail(int error) {
    // Later failures leave the first message in place; an error of 0 is reported as EIO so that
    // there is still a reason to print.
    if (failure.empty()) failure = "could not write " + what + " " + path + ": " + std::strerror(error ? error : EIO);
}

void OutputFile::Write(const std::string& text) {
    if (!file || Failed()) return;
    if (std::fwrite(text.data(), 1, text.size(), file) != text.size()) Fail(errno);
}

bool OutputFile::Close() {
    if (!file) return !Failed();
    // Write may only have filled stdio's buffer, so a full disk can first show up here.
    if (std::fflush(file) != 0) Fail(errno);
    if (std::fclose(file) != 0) Fail(errno);
    file = nullptr;
    return !Failed();
}
