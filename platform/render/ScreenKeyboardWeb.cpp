#include "platform/render/Window.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace bg {
namespace {

void PushKey(Uint32 type, SDL_Keycode key, SDL_Scancode scancode) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = scancode;
    SDL_PushEvent(&e);
}

// SDL's text events hold a few bytes each: longer text goes in pieces cut between characters.
void PushText(std::string_view utf8) {
    constexpr std::size_t kMax = sizeof(SDL_TextInputEvent::text) - 1;
    while (!utf8.empty()) {
        std::size_t size = std::min(utf8.size(), kMax);
        while (size < utf8.size() && size > 0 && (static_cast<unsigned char>(utf8[size]) & 0xC0) == 0x80)
            --size;
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::memcpy(e.text.text, utf8.data(), size);
        SDL_PushEvent(&e);
        utf8.remove_prefix(size);
    }
}

} // namespace

// A phone's browser shows its keyboard for a focused text field only: the module's hidden one
// (pre.js) stands in for the game's while text input is on.
void Window::ShowScreenKeyboard(bool shown) {
    EM_ASM({ Module.busgameScreenKeyboard($0 != 0); }, shown);
}

} // namespace bg

// What the phone's keyboard did to the hidden field: `erased` characters taken back, then
// `typed` added. It reaches the game as the same key and text events a desktop keyboard sends.
extern "C" EMSCRIPTEN_KEEPALIVE void busgame_text_entry(int erased, const char* typed) {
    for (int i = 0; i < erased; ++i) {
        bg::PushKey(SDL_KEYDOWN, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
        bg::PushKey(SDL_KEYUP, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
    }
    bg::PushText(typed);
}
