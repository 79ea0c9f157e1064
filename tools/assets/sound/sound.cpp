#include "sound/sound.h"

bool WriteSounds(const std::string&, std::string&) { return true; }
