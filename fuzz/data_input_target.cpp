#include "data_input_target.h"

#include <memory>
#include <string>
#include <string_view>

#include "playfield/saved_run.h"
#include "platform/base/log.h"
#include "platform/data/data_error.h"
#include "platform/data/json_file.h"
#include "platform/host/host_settings.h"
#include "platform/input/input_script.h"
#include "platform/scene/build_settings.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object_builder.h"
#include "platform/scene/scene_files.h"
#include "platform/store/store_spill.h"

namespace bs::fuzz {

namespace {
// Read once; an engine is made per input so nothing one input loads outlives it.
const BuildSettings& Settings() {
    static const BuildSettings settings = [] {
        Log::SetMinimumLevel(LogLevel::error);
        Assets::SetRoot(std::filesystem::path(BRICKSHOT_SOURCE_DIR) / "assets");
        return BuildSettings::Load(Assets::Path("build.json"));
    }();
    return settings;
}
// The shipped game scene's play area, so the saved-run reader's place checks run too.
SavedRun::Limits ShippedPlayArea() {
    SavedRun::Limits limits;
    limits.left = limits.launcherLeft = -2.7f;
    limits.right = limits.launcherRight = 2.7f;
    limits.bottom = -4.25f;
    limits.top = 4.0f;
    limits.columns = 7;
    limits.rows = 22;
    return limits;
}
}  // namespace

void RunDataInput(const uint8_t* data, size_t size) {
    Assets::SetRoot(std::filesystem::path(BRICKSHOT_SOURCE_DIR) / "assets");
    std::unique_ptr<Engine> engine;
    if (!Engine::current()) engine = std::make_unique<Engine>(Settings());
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Json doc;
    try {
        doc = JsonFile::Parse(text, "fuzz.json");
    } catch (const DataError&) {
        return;
    }
    try {
        // Built and dropped: the objects never become live. Given, not read: its include entries
        // are refused, so an input reaches no file.
        auto roots = ObjectBuilder::BuildScene(SceneFiles::Given(doc, "fuzz.json"));
    } catch (const DataError&) {
    }
    try {
        InputScript::Parse(text, "fuzz.json");
    } catch (const DataError&) {
    }
    try {
        HostSettings::FromBuild(BuildSettings::FromJson(doc, "fuzz.json"));
    } catch (const DataError&) {
    }
    // Readers of what a store holds answer with a result, never a throw.
    (void)StoreSpill::Parse(text, "fuzz.json");
    const std::string run(text);
    (void)SavedRun::Parse(run);
    (void)SavedRun::Parse(run, ShippedPlayArea());
}

}  // namespace bs::fuzz
