// Feeds text to the save-file reader: whatever it reads must be a save the game
// can use (volumes and records within their ranges, pad bits single buttons),
// and writing it out and reading it back must give the same save.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/save_data.h"

namespace {
bool SingleButtonBit(uint32_t bits) {
    return bits >= 16 && bits <= 32768 && (bits & (bits - 1)) == 0;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    SaveData save;
    ParseSaveData(text, save);
    if (save.bgmVolume < 0 || save.bgmVolume > 100 || save.seVolume < 0 || save.seVolume > 100) std::abort();
    for (auto& player : save.masks)
        for (uint32_t bits : player)
            if (!SingleButtonBit(bits)) std::abort();
    for (uint32_t score : save.topScores)
        if (score > kRecordMax) std::abort();
    for (uint32_t best : save.areaBest)
        if (best > kRecordMax) std::abort();
    if (save.furthestReached > kFurthestReachedMax) std::abort();

    SaveData again;
    if (!ParseSaveData(FormatSaveData(save), again)) std::abort();
    if (FormatSaveData(again) != FormatSaveData(save)) std::abort();
    return 0;
}
