#include "platform/message_box.h"

#include <SDL.h>

void ShowErrorMessage(const std::string& title, const std::string& message) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr);
}
