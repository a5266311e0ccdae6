#pragma once
// Opens one day's daily run as the program starts (--daily, the page's ?daily=): once the main
// menu is up, as its daily entry would, so the rest of the flow is the scene's own.
#include "platform/scene/engine.h"

namespace bs {

class DailyStart : public EngineModule {
public:
    /// `day`: yyyymmdd, a real date up to today (the command line has checked it).
    explicit DailyStart(int day) : day_(day) {}

    /// After the frame: opens the run the first time the main menu is shown, then does nothing.
    void EndFrame() override;

    /// Whether the run has been opened.
    bool opened() const { return opened_; }

private:
    int day_;
    bool opened_ = false;
};

}  // namespace bs
