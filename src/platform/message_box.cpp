#include "platform/message_box.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

// SDL's message box on X11 does not wrap: break the text into lines of about
// 72 columns at spaces, keeping the line breaks it already has. Long words
// (paths) stay whole.
std::string Wrapped(const std::string& text) {
    constexpr size_t kColumns = 72;
    std::string out;
    size_t lineStart = 0;  // in out
    size_t i = 0;
    while (i < text.size()) {
        size_t end = text.find_first_of(" \n", i);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(i, end - i);
        size_t lineLength = out.size() - lineStart;
        if (lineLength > 0 && lineLength + 1 + word.size() > kColumns) {
            out += '\n';
            lineStart = out.size();
        } else if (lineLength > 0) {
            out += ' ';
        }
        out += word;
        if (end < text.size() && text[end] == '\n') {
            out += '\n';
            lineStart = out.size();
        }
        i = end + 1;
    }
    return out;
}

}  // namespace

void ShowErrorMessage(const std::string& title, const std::string& message) {
    // The same words as on stderr, where they follow "permoka: ": a sentence here.
    std::string text = Wrapped(message);
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
#ifdef __EMSCRIPTEN__
    // On the page, under the picture, rather than in a blocking alert.
    (void)title;
    EM_ASM({ if (Module.permokaMessage) Module.permokaMessage(UTF8ToString($0)); }, message.c_str());
#else
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
#endif
}
