#pragma once
#include <string>

// Tells the player what went wrong in a window of its own (when a display is there).
void ShowErrorMessage(const std::string& title, const std::string& message);
