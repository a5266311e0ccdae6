#include "app/scene_loader.h"

#include "platform/scene/build_settings.h"

namespace bs {

BS_REGISTER_COMPONENT(SceneLoader)

void SceneLoader::Describe(TypeBuilder<SceneLoader>& t) {
    t.Field("buildIndex", &SceneLoader::buildIndex,
            [](int i) { return i >= 0 ? std::string() : std::string("build index must not be negative"); });
}

void SceneLoader::Start() {
    const auto& scenes = Engine::instance().build().scenes;
    if (buildIndex >= static_cast<int>(scenes.size())) {
        Log::Error("SceneLoader: build index " + std::to_string(buildIndex) + " is not in the build's " +
                   std::to_string(scenes.size()) + " scenes");
        return;
    }
    SceneManager::LoadScene(buildIndex);
}

}  // namespace bs
