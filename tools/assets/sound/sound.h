#pragma once
#include <string>

// Writes OUTDIR/se/*.wav and OUTDIR/bgm/*.wav (directories created as needed).
bool WriteSounds(const std::string& outDir, std::string& error);
