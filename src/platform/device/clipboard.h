#pragma once
// The system clipboard (text). Windowed it is SDL's, shared with other programs; headless it
// is a private slot that tests read back.
#include <memory>
#include <string>

#include "platform/scene/engine.h"

namespace bs {

class Clipboard : public EngineModule {
public:
    static std::unique_ptr<Clipboard> CreateWindowed();
    static std::unique_ptr<Clipboard> CreateHeadless();
    /// The clipboard of the running engine, or null.
    static Clipboard* instance();

    /// Replaces the clipboard's text; false (logged) when the system refuses it.
    virtual bool SetText(const std::string& utf8) = 0;
    /// The clipboard's text; empty when there is none.
    virtual std::string GetText() const = 0;
};

}  // namespace bs
