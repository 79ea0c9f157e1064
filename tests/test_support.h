#pragma once
// Small helpers shared by the test suites.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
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

// Polls until ok() or the time is up: the limit is for a machine under any
// load, the wait as short as the sign is quick. Tests wait for a sign, never
// for a fixed time.
template <typename F>
bool WaitFor(double seconds, F ok) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (ok()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return ok();
}

// Whether SDL's disk audio driver (SDL_AUDIODRIVER=disk, SDL_DISKAUDIOFILE)
// has written anything but silence to path past *from, in the game's 32-bit
// float samples; *from moves on over what was read.
inline bool SoundWritten(const std::string& path, size_t* from) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(*from));
    float samples[4096];
    while (in.read(reinterpret_cast<char*>(samples), sizeof samples) || in.gcount() > 0) {
        const size_t n = static_cast<size_t>(in.gcount()) / sizeof(float);
        *from += n * sizeof(float);
        for (size_t i = 0; i < n; ++i)
            if (std::fabs(samples[i]) > 1e-3f) return true;
        if (!in) break;
    }
    return false;
}
