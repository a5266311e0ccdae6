#pragma once
// Engine over the game-flow fixture: managers, bare screens, the per-game managers of the board
// and silent sound sources that still keep their playback time.
#include <memory>
#include <string>

#include "platform/audio/audio.h"
#include "platform/store/storage.h"
#include "support/engine_test.h"

namespace bs::test {

class FlowSceneTest : public EngineTest {
protected:
    FlowSceneTest() : EngineTest("flow") { NewEngine(); }

    /// A fresh engine with an empty store (the old one goes first: one engine at a time).
    void NewEngine() {
        EngineTest::NewEngine();
        engine->AddModule(std::make_unique<AudioModule>(AudioSettings{.openDevice = false}));
    }
    /// Loads the fixture scene; store values set before this are what the managers load.
    void Load() { engine->scenes().LoadFile(Assets::Path("scenes/flow.json")); }
    Storage& store() { return engine->storage(); }
    AudioModule& audio() { return *engine->module<AudioModule>(); }
    bool Shown(const std::string& path) { return At(path).activeSelf(); }
};

}  // namespace bs::test
