#include "app/scene_loader.h"


namespace bs {

BS_REGISTER_COMPONENT(SceneLoader)

void SceneLoader::Describe(TypeBuilder<SceneLoader>& t) {
    t.Field("buildIndex", &SceneLoader::buildIndex,
            [](int i) { return i >= 0 ? std::string() : std::string("build index must not be negative"); });
}

void SceneLoader::Start() {
    const int scenes = SceneManager::sceneCountInBuildSettings();
    if (buildIndex >= scenes) {
        Log::Error("SceneLoader: build index " + std::to_string(buildIndex) + " is not in the build's " +
                   std::to_string(scenes) + " scenes");
        return;
    }
    SceneManager::LoadScene(buildIndex);
}

}  // namespace bs
