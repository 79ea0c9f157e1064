#include "pictures/pictures.h"

bool WritePictures(const std::string&, std::string&) { return true; }
bool WriteContactSheet(const std::string&, const std::string&, std::string& error) {
    error = "not written yet";
    return false;
}
