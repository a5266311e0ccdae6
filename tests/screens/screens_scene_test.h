#pragma once
// Engine over the screens fixture: the managers the screens call, every screen with its
// buttons and labels, and a silent audio module for the listener volume.
#include <memory>
#include <string>

#include "platform/audio/audio.h"
#include "platform/store/storage.h"
#include "support/engine_test.h"

namespace bs::test {

class ScreensSceneTest : public EngineTest {
protected:
    ScreensSceneTest() : EngineTest("screens") { NewEngine(); }

    /// A fresh engine with an empty store (the old one goes first: one engine at a time).
    void NewEngine() {
        EngineTest::NewEngine();
        engine->AddModule(std::make_unique<AudioModule>(AudioSettings{.openDevice = false}));
    }
    /// Loads the fixture scene and runs its first frame; store values set before are loaded.
    void Load() {
        engine->scenes().LoadFile(Assets::Path("scenes/screens.json"));
        Frames(1);
    }
    Storage& store() { return engine->storage(); }
    bool Shown(const std::string& path) { return At(path).activeSelf(); }
};

}  // namespace bs::test
