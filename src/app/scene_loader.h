#pragma once
// A plain start scene: loads the game scene before its first frame.
#include "platform/scene/scene.h"

namespace bs {

class SceneLoader : public Component {
    BS_COMPONENT(SceneLoader, Component)
public:
    /// Build index of the scene to load (index 1 is the game scene).
    int buildIndex = 1;

    static void Describe(TypeBuilder<SceneLoader>& t);
    void Start() override;
};

}  // namespace bs
