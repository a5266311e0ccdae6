// The headless clipboard: a private slot that tests read back.
#include "platform/device/clipboard.h"

namespace bs {
namespace {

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

std::unique_ptr<Clipboard> Clipboard::CreateHeadless() { return std::make_unique<MemoryClipboard>(); }

}  // namespace bs
