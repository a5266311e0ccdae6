#pragma once
// Engine over the shop fixture: a five-item strip, its camera and overlay, the managers the
// shop calls and one ball; pointer events go through a real input module.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/input_module.h"
#include "platform/scene.h"
#include "platform/storage.h"
#include "shop/scroll_handler.h"
#include "shop/shop_balls_container.h"
#include "shop/shop_handler.h"

namespace bs::test {

class ShopSceneTest : public ::testing::Test {
protected:
    ShopSceneTest() {
        previousRoot_ = Assets::Root();
        Assets::SetRoot(std::string(BRICKSHOT_TEST_DIR) + "/fixtures/shop");
        Log::SetMinimumLevel(LogLevel::error);
        NewEngine();
    }
    ~ShopSceneTest() override {
        engine.reset();
        Assets::SetRoot(previousRoot_);
        Log::SetMinimumLevel(LogLevel::info);
    }

    /// A fresh engine (the old one goes first); the store lives in `storeFile`, or in memory.
    void NewEngine(const std::filesystem::path& storeFile = {}) {
        engine.reset();
        engine = std::make_unique<Engine>();
        if (!storeFile.empty()) engine->SetStorage(Storage::Open(storeFile));
        engine->AddModule(std::make_unique<InputModule>());
    }
    /// Loads the fixture and runs its first frame; store values set before are read.
    void Load() {
        scene_ = &engine->scenes().LoadFile(Assets::Path("scenes/shop.json"));
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60.0);
    }
    Storage& store() { return engine->storage(); }
    InputModule& input() { return *engine->module<InputModule>(); }

    GameObject& At(const std::string& path) {
        GameObject* o = scene_->Find(path);
        if (!o) throw std::runtime_error("no object \"" + path + "\" in the fixture");
        return *o;
    }
    ShopItem& Item(const std::string& name) { return *At("ShopArea/ShopBalls/" + name).GetComponent<ShopItem>(); }
    ShopHandler& shop() { return *ShopHandler::instance(); }
    ScrollHandler& scroll() { return *ScrollHandler::instance(); }
    float StripX() { return ShopBallsContainer::instance()->transform().position().x; }
    /// x of the item relative to the carousel's centre.
    float OffCentre(const std::string& name) {
        return Item(name).transform().position().x - shop().centerScreen.x;
    }

    /// One frame with the pointer going down at (x, y), pixels.
    void Press(float x, float y = 500) {
        input().Inject(InputEvent::MouseDown({x, y}));
        Frames(1);
    }
    /// One held frame with the pointer at (x, y).
    void MoveTo(float x, float y = 500) {
        input().Inject(InputEvent::MouseMove({x, y}));
        Frames(1);
    }
    /// One frame with the pointer going up.
    void Release(float x, float y = 500) {
        input().Inject(InputEvent::MouseUp({x, y}));
        Frames(1);
    }
    /// Down at `from`, `steps` held frames moving by `perFrame` pixels each, then up.
    void Drag(float from, float perFrame, int steps) {
        Press(from);
        float x = from;
        for (int i = 0; i < steps; ++i) MoveTo(x += perFrame);
        Release(x);
    }

    std::unique_ptr<Engine> engine;

private:
    Scene* scene_ = nullptr;
    std::filesystem::path previousRoot_;
};

}  // namespace bs::test
