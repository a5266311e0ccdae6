#include "scene_test_support.h"

namespace bs::test {

BS_REGISTER_COMPONENT(Recorder)
BS_REGISTER_COMPONENT(EarlyRecorder)

SceneTest::SceneTest() {
    previousRoot = Assets::Root();
    Assets::SetRoot(FixtureRoot());
    Log::SetMinimumLevel(LogLevel::error);
    engine = std::make_unique<Engine>(BuildSettings::Load(Assets::Path("build.json")));
    Recorder::Log().clear();
}

SceneTest::~SceneTest() {
    engine.reset();
    Assets::SetRoot(previousRoot);
    Log::SetMinimumLevel(LogLevel::info);
    Recorder::Log().clear();
}

}  // namespace bs::test
