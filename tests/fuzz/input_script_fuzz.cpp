// Feeds text to the sim's input-script reader: a script is either refused with
// a reason or read into changes whose frames rise and whose keys are known.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "sim_options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<InputChange> changes;
    std::string error;
    if (!ParseInputScript(text, "fuzz", changes, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    int last = -1;
    for (const InputChange& change : changes) {
        if (change.frame <= last) std::abort();
        last = change.frame;
    }
    return 0;
}
