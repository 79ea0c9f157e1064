#pragma once
#include <cstdio>
#include <string>

// The files permoka-sim writes as it runs (--state, --audio-log). Only a
// regular file, or a new one, is written: a FIFO, a device or a directory is
// refused at once instead of being waited on or written into.

// false with a reason when path exists and is not a regular file.
bool CheckOutputPath(const std::string& path, const std::string& what, std::string& error);

// A stream of lines to one output file, emptied first. Every write failure
// (a full disk, a size limit) is kept, so the run can stop and say so.
class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    // what names the file in messages ("the state file").
    bool Open(const std::string& path, const std::string& what, std::string& error);
    bool IsOpen() const { return file != nullptr; }
    void Write(const std::string& text);
    // Whether every write so far reached the file; the reason when not.
    bool Failed() const { return !failure.empty(); }
    const std::string& Failure() const { return failure; }
    // Flushes and closes; false (with Failure()) when anything was lost.
    bool Close();

private:
    void Fail(int error);

    std::FILE* file = nullptr;
    std::string path, what, failure;
};
