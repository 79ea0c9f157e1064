// Fuzz target: the replay reader. Any bytes are read without a crash, a hang or
// a leak; whatever it accepts is written out again and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "frame/replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ReplayData replay;
    ParseReplay(text, replay);
    // Without the checksum the fuzzer reaches the header and the input lines.
    if (!ParseReplay(text, replay, false).ok()) return 0;
    const std::string written = FormatReplay(replay);
    ReplayData again;
    if (!ParseReplay(written, again).ok() || FormatReplay(again) != written) __builtin_trap();
    return 0;
}
