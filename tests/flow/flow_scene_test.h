#pragma once
// Engine over the game-flow fixture: managers, bare screens, the per-game managers of the board
// and silent sound sources that still keep their playback time.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/audio.h"
#include "platform/scene.h"
#include "platform/storage.h"

namespace bs::test {

class FlowSceneTest : public ::testing::Test {
protected:
    FlowSceneTest() {
        previousRoot_ = Assets::Root();
        Assets::SetRoot(std::string(BRICKSHOT_TEST_DIR) + "/fixtures/flow");
        Log::SetMinimumLevel(LogLevel::error);
        NewEngine();
    }
    ~FlowSceneTest() override {
        engine.reset();
        Assets::SetRoot(previousRoot_);
        Log::SetMinimumLevel(LogLevel::info);
    }

    /// A fresh engine with an empty store (the old one goes first: one engine at a time).
    void NewEngine() {
        engine.reset();
        engine = std::make_unique<Engine>();
        engine->AddModule(std::make_unique<AudioModule>(AudioSettings{.openDevice = false}));
    }
    /// Loads the fixture scene; store values set before this are what the managers load.
    void Load() { scene_ = &engine->scenes().LoadFile(Assets::Path("scenes/flow.json")); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60.0);
    }
    Storage& store() { return engine->storage(); }
    AudioModule& audio() { return *engine->module<AudioModule>(); }

    /// The object at "Root/Child/..." of the fixture scene; fails the test when missing.
    GameObject& At(const std::string& path) {
        GameObject* o = scene_->Find(path);
        if (!o) throw std::runtime_error("no object \"" + path + "\" in the fixture");
        return *o;
    }
    template <class T> T& Get(const std::string& path) {
        T* c = At(path).GetComponent<T>();
        if (!c) throw std::runtime_error("no " + T::StaticType().name + " on \"" + path + "\"");
        return *c;
    }
    bool Shown(const std::string& path) { return At(path).activeSelf(); }

    std::unique_ptr<Engine> engine;

private:
    Scene* scene_ = nullptr;
    std::filesystem::path previousRoot_;
};

}  // namespace bs::test
