#include "support/engine_test.h"

namespace bs::test {

EngineTest::EngineTest(const std::string& fixture) : previousRoot_(Assets::Root()) {
    if (!fixture.empty()) Assets::SetRoot(FixturePath(fixture));
    Log::SetMinimumLevel(LogLevel::error);
}

EngineTest::~EngineTest() {
    engine.reset();
    Assets::SetRoot(previousRoot_);
    Log::SetMinimumLevel(LogLevel::info);
}

std::filesystem::path EngineTest::FixturePath(const std::string& name) {
    return std::filesystem::path(BRICKSHOT_TEST_DIR) / "fixtures" / name;
}

Engine& EngineTest::NewEngine(BuildSettings settings) {
    engine.reset();
    engine = std::make_unique<Engine>(std::move(settings));
    // Frames here stand for 1/60 s each, however long the machine takes to read a scene.
    engine->scenes().SetWaitForBackgroundReads(true);
    return *engine;
}

Engine& EngineTest::NewEngineFromBuild() { return NewEngine(BuildSettings::Load(Assets::Path("build.json"))); }

GameObject& EngineTest::At(const std::string& path) const {
    for (Scene* scene : engine->scenes().loaded())
        if (GameObject* o = scene->Find(path)) return *o;
    throw std::runtime_error("no object \"" + path + "\" in the loaded scenes");
}

}  // namespace bs::test
