#pragma once
// Engine over the screens fixture: the managers the screens call, every screen with its
// buttons and labels, and a silent audio module for the listener volume.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/audio.h"
#include "platform/scene.h"
#include "platform/storage.h"

namespace bs::test {

class ScreensSceneTest : public ::testing::Test {
protected:
    ScreensSceneTest() {
        previousRoot_ = Assets::Root();
        Assets::SetRoot(std::string(BRICKSHOT_TEST_DIR) + "/fixtures/screens");
        Log::SetMinimumLevel(LogLevel::error);
        NewEngine();
    }
    ~ScreensSceneTest() override {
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
    /// Loads the fixture scene and runs its first frame; store values set before are loaded.
    void Load() {
        scene_ = &engine->scenes().LoadFile(Assets::Path("scenes/screens.json"));
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60.0);
    }
    Storage& store() { return engine->storage(); }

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
