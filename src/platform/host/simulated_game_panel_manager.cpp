#include "platform/host/simulated_game_panel_manager.h"

#include "platform/base/log.h"
#include "platform/host/simulated_host.h"

namespace bs {

void SimulatedGamePanel::Show() {
    if (SimulatedHost* host = SimulatedHost::instance()) host->ShowPanel(count_, size_, top_, left_);
}

void SimulatedGamePanel::Hide() {
    if (SimulatedHost* host = SimulatedHost::instance()) host->ClosePanel();
}

std::shared_ptr<GamePanel> SimulatedGamePanelManager::CreateGamePanel(GamePanelCount count, const Json& query,
                                                                    GamePanelSize size, const Json& position) {
    auto number = [&](const char* key) -> const Json* {
        if (!position.is_object()) return nullptr;
        auto it = position.find(key);
        return it != position.end() && it->is_number() ? &*it : nullptr;
    };
    const Json* top = number("top");
    const Json* left = number("left");
    if (!top || !left || !query.is_object()) {
        Log::Warning("host: a game panel needs a query object and a position with numeric \"top\" and \"left\"");
        return nullptr;
    }
    return std::make_shared<SimulatedGamePanel>(count, size, top->get<float>(), left->get<float>());
}

}  // namespace bs
