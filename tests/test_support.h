#pragma once
// Small helpers shared by the test suites.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>
#ifndef _WIN32
#include <sys/wait.h>
#endif

// A fresh temporary directory, removed at the end of the test.
class TempDir {
public:
    TempDir() {
        std::error_code error;
        std::filesystem::path base = std::filesystem::temp_directory_path(error);
        if (error) base = ".";
        std::random_device seed;
        std::mt19937 random(seed());
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::filesystem::path made = base / ("permoka-test-" + std::to_string(random() % 100000000));
            if (std::filesystem::create_directory(made, error)) {
                path = made.generic_string();
                return;
            }
        }
        path = base.generic_string();
    }
    ~TempDir() {
        std::error_code error;
        std::filesystem::remove_all(path, error);
        if (error) std::fprintf(stderr, "could not remove %s\n", path.c_str());
    }
    std::string File(const std::string& name) const { return path + "/" + name; }
    // An empty data directory (img/ and bin/), enough for the game to start.
    std::string MakeDataDir() const {
        std::string data = path + "/data";
        std::error_code error;
        std::filesystem::create_directories(data + "/img", error);
        std::filesystem::create_directories(data + "/bin", error);
        return data;
    }

    std::string path;
};

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Runs a command, returning its exit status and what it wrote to stdout.
inline int RunCommand(const std::string& command, std::string* output = nullptr) {
#ifdef _WIN32
    FILE* pipe = _popen((command + " 2>NUL").c_str(), "rb");
#else
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
#endif
    if (!pipe) return -1;
    char buffer[4096];
    std::string text;
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    if (output) *output = text;
#ifdef _WIN32
    return _pclose(pipe);
#else
    int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

// The lines of a text, without their line ends.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}
