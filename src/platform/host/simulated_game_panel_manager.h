#pragma once
// The simulated host's game panels: a small card of recommended games.
#include "platform/host/host_sdk.h"

namespace bs {

class SimulatedGamePanel : public GamePanel {
public:
    SimulatedGamePanel(GamePanelCount count, GamePanelSize size, float top, float left)
        : count_(count), size_(size), top_(top), left_(left) {}
    /// Puts the card at its place; a later card replaces it.
    void Show() override;
    void Hide() override;

private:
    GamePanelCount count_;
    GamePanelSize size_;
    float top_, left_;
};

class SimulatedGamePanelManager : public GamePanelManager {
public:
    /// Null when the position lacks a numeric "top" or "left".
    std::shared_ptr<GamePanel> CreateGamePanel(GamePanelCount count, const Json& query, GamePanelSize size,
                                               const Json& position) override;
};

}  // namespace bs
