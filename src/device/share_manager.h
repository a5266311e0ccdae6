#pragma once
// The share button's entry point: shares a screenshot with the text from scene data.
#include <string>

#include "platform/scene/scene.h"

namespace bs {

class ShareManager : public Component, public Singleton<ShareManager> {
    BS_COMPONENT(ShareManager, Component)
public:
    /// The text that goes with the picture: a key of the string tables, shown in the language
    /// in use.
    std::string shareMessage = "share.message";
    /// Frames the saved picture may take to read back before the share is given up.
    int readBackFrameLimit = 120;

    static void Describe(TypeBuilder<ShareManager>& t);

    /// Starts one share of this frame's picture; runs on this object and ends with it.
    void share();
    /// Starts one share of this frame's picture with `text` in place of shareMessage's.
    void shareText(std::string text);
};

}  // namespace bs
