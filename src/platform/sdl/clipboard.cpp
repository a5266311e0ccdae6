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

class MemoryClipboard : public Clipboard {
public:
    bool SetText(const std::string& utf8) override {
        text_ = utf8;
        return true;
    }
    std::string GetText() const override { return text_; }

private:
    std::string text_;
};

}  // namespace

std::unique_ptr<Clipboard> Clipboard::CreateWindowed() { return std::make_unique<SdlClipboard>(); }
std::unique_ptr<Clipboard> Clipboard::CreateHeadless() { return std::make_unique<MemoryClipboard>(); }

Clipboard* Clipboard::instance() {
    Engine* e = Engine::current();
    return e ? e->module<Clipboard>() : nullptr;
}

}  // namespace bs
