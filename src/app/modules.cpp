#include "app/modules.h"

#include <memory>

#include "platform/audio/audio_module.h"
#include "platform/device/android_bridge.h"
#include "platform/device/clipboard.h"
#include "platform/device/native_dialogs.h"
#include "platform/drawing/drawing.h"
#include "platform/host/host_presenter.h"
#include "platform/host/simulated_host.h"
#include "platform/input/input_module.h"
#include "platform/input/input_script.h"
#include "platform/physics/physics2d.h"
#include "platform/scene/engine.h"
#include "platform/sdl/input_sdl_events.h"
#include "platform/ui/ui.h"

namespace bs {

void AddModules(Engine& engine, const RunOverrides& run, const Platform& platform) {
    // Input first: the UI reads the pointer in its own BeginFrame, after this one's.
    auto input = std::make_unique<InputModule>();
    auto events = std::make_shared<sdl::SdlEventSource>();
    input->setEventSource([events](InputModule& in) { events->Poll(in); });
    input->setRumbleSink([events, vibrate = platform.vibrate](const RumbleRequest& r) {
        events->Rumble(r);
        if (vibrate) vibrate(r.milliseconds);
    });
    if (!run.inputFile.empty()) input->setScript(InputScript::Load(run.inputFile));
    InputModule* in = input.get();
    engine.AddModule(std::move(input));
    // Before the UI: an overlay of the host in front takes the pointer from the game's buttons.
    std::optional<LaunchQuery> query;
    if (!run.query.empty()) query = LaunchQuery(run.query.begin(), run.query.end());
    engine.AddModule(std::make_unique<SimulatedHost>(run.Host(HostSettings::FromBuild(engine.build())), std::move(query),
                                                     platform.hostPresenter(), platform.httpTransport));
    engine.AddModule(std::make_unique<UISystem>());
    auto physics = std::make_unique<Physics2D>();
    if (platform.stepThreads > 0) physics->setStepThreads(platform.stepThreads);
    engine.AddModule(std::move(physics));
    engine.AddModule(std::make_unique<AudioModule>(platform.audio));
    engine.AddModule(platform.androidBridge());
    engine.AddModule(platform.dialogs());
    engine.AddModule(platform.headless ? Clipboard::CreateHeadless() : Clipboard::CreateWindowed());

    std::unique_ptr<Renderer> renderer =
        platform.headless ? Renderer::CreateHeadless(RendererOptions{}) : Renderer::CreateWindowed(RendererOptions{});
    Renderer* r = renderer.get();
    in->setWindowToLogical([r](float x, float y) { return r->WindowToLogical(x, y); });
    in->setLogicalSize(r->logicalWidth(), r->logicalHeight());
    // Last, so it is torn down last: the UI unregisters from it on its way out.
    engine.AddModule(std::move(renderer));
}

}  // namespace bs
