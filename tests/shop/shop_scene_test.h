#pragma once
// Engine over the shop fixture: a five-item strip, its camera and overlay, the managers the
// shop calls and one ball; pointer events go through a real input module.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/base/files.h"
#include "platform/data/json.h"

#include "platform/input/input_module.h"
#include "platform/sqlite/sqlite_store_backend.h"
#include "platform/store/storage.h"
#include "shop/scroll_handler.h"
#include "shop/shop_balls_container.h"
#include "shop/shop_handler.h"
#include "support/engine_test.h"

namespace bs::test {

class ShopSceneTest : public EngineTest {
protected:
    ShopSceneTest() : EngineTest("shop") { NewEngine(); }

    /// A fresh engine (the old one goes first); the store lives in `storeFile`, or in memory.
    void NewEngine(const std::filesystem::path& storeFile = {}) {
        EngineTest::NewEngine();
        if (!storeFile.empty()) engine->SetStorage(Storage::Open(storeFile, SqliteStoreBackend()));
        engine->AddModule(std::make_unique<InputModule>());
    }
    /// Loads the fixture and runs its first frame; store values set before are read.
    void Load() {
        engine->scenes().LoadFile(Assets::Path("scenes/shop.json"));
        Frames(1);
    }
    /// Loads the fixture with the items of `resized` drawn at a size of their own (the picture's
    /// size and the object's scale, by item name), then runs its first frame.
    void LoadResized(const std::filesystem::path& folder, const std::map<std::string, std::pair<float, float>>& resized) {
        Json scene = ParseJson(*Files::ReadAll(Assets::Path("scenes/shop.json"))).value();
        for (Json& root : scene["objects"])
            if (root["name"] == "ShopArea")
                for (Json& part : root["children"])
                    if (part["name"] == "ShopBalls")
                        for (Json& item : part["children"])
                            if (auto it = resized.find(item["name"].get<std::string>()); it != resized.end()) {
                                for (Json& c : item["components"])
                                    if (c["type"] == "SpriteRenderer") c["size"] = {it->second.first, it->second.first};
                                item["scale"] = {it->second.second, it->second.second, 1};
                            }
        const std::filesystem::path file = folder / "shop.json";
        ASSERT_TRUE(Files::WriteAll(file, ToCompactText(scene)));
        engine->scenes().LoadFile(file);
        Frames(1);
    }
    Storage& store() { return engine->storage(); }
    InputModule& input() { return *engine->module<InputModule>(); }

    ShopItem& Item(const std::string& name) { return Get<ShopItem>("ShopArea/ShopBalls/" + name); }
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
};

}  // namespace bs::test
