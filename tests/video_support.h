#pragma once
// The headless video the tests over real pictures draw with.
#include <string>

#include "platform/data_paths.h"
#include "platform/video.h"

// Opened once for the whole test process; false with the reason when it cannot be.
inline bool OpenHeadlessVideo(std::string& error) {
    return Video::IsOpen() || Video::Open(Video::Options{true, false, ""}, error);
}

// Suite set-up over the build's generated data. A failed open is left to the
// tests that draw: they see no pictures.
inline void UseGeneratedData() {
    SetDataDir(PERMOKA_DATA_DIR);
    std::string error;
    OpenHeadlessVideo(error);
}
