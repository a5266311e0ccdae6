// The windowed clipboard: SDL's, shared with other programs.
#include "platform/device/clipboard.h"

#include <SDL.h>

#include "platform/base/log.h"

namespace bs {
namespace {

class SdlClipboard : public Clipboard {
public:
    bool SetText(const std::string& utf8) override {
        if (SDL_SetClipboardText(utf8.c_str()) == 0) return true;
        Log::Error(std::string("cannot set the clipboard: ") + SDL_GetError());
        return false;
    }
    std::string GetText() const override {
        char* text = SDL_GetClipboardText();
        std::string out = text ? text : "";
        SDL_free(text);
        return out;
    }
};

}  // namespace

std::unique_ptr<Clipboard> Clipboard::CreateWindowed() { return std::make_unique<SdlClipboard>(); }

}  // namespace bs
