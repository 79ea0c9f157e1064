#pragma once
// Generation into memory, so tests and the contact sheet need no directory.
#include <string>

#include "pictures/builder.h"

namespace pic {

bool GenerateAll(DataFiles& out, std::string& error);
bool WriteFiles(const std::string& dir, const DataFiles& files, std::string& error);
// Reads every img/*.bmp and bin/*.bin of a data directory.
bool ReadDataDir(const std::string& dir, DataFiles& out, std::string& error);

}  // namespace pic
