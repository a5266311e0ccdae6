#include "app/modules.h"

#include <cstdlib>
#include <memory>

#include "platform/android/jni_android_bridge.h"
#include "platform/android/recording_android_bridge.h"
#include "platform/audio/audio_module.h"
#include "platform/device/clipboard.h"
#include "platform/drawing/drawing.h"
#include "platform/host/simulated_host.h"
#include "platform/scene/engine.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/fetch_transport.h"
#include "platform/web/page_host_presenter.h"
#else
#include "platform/curl/curl_transport.h"
#include "platform/desktop_host/drawn_host_presenter.h"
#endif
#include "platform/device/native_dialogs.h"
#include "platform/input/input_module.h"
#include "platform/input/input_script.h"
#include "platform/physics/physics2d.h"
#include "platform/sdl/input_sdl_events.h"
#include "platform/ui/ui.h"

namespace bs {

void AddModules(Engine& engine, const Options& options) {
    // A headless run never touches a sound card; SDL reads this when the mixer opens.
    if (options.headless) setenv("SDL_AUDIODRIVER", "dummy", 1);

    // Input first: the UI reads the pointer in its own BeginFrame, after this one's.
    auto input = std::make_unique<InputModule>();
    auto events = std::make_shared<sdl::SdlEventSource>();
    input->setEventSource([events](InputModule& in) { events->Poll(in); });
    if (!options.inputFile.empty()) input->setScript(InputScript::Load(options.inputFile));
    InputModule* in = input.get();
    engine.AddModule(std::move(input));
    // Before the UI: an overlay of the host in front takes the pointer from the game's buttons.
    std::optional<LaunchQuery> query;
    if (!options.query.empty()) query = LaunchQuery(options.query.begin(), options.query.end());
#ifdef __EMSCRIPTEN__
    // The page shows the host's overlays as its own elements and sends its requests.
    auto presenter = std::make_unique<PageHostPresenter>();
    HttpTransportFactory transport = [] { return std::make_unique<FetchTransport>(); };
#else
    auto presenter = std::make_unique<DrawnHostPresenter>();
    HttpTransportFactory transport = [] { return std::make_unique<CurlTransport>(); };
#endif
    engine.AddModule(std::make_unique<SimulatedHost>(HostSettings::FromBuild(engine.build()), std::move(query),
                                                     std::move(presenter), std::move(transport)));
    engine.AddModule(std::make_unique<UISystem>());
    engine.AddModule(std::make_unique<Physics2D>());
    engine.AddModule(std::make_unique<AudioModule>());
#ifdef __ANDROID__
    engine.AddModule(std::make_unique<JniAndroidBridge>());
#else
    // No Android runtime here: the share request is only recorded, and sharing takes its desktop form.
    engine.AddModule(std::make_unique<RecordingAndroidBridge>());
#endif
    engine.AddModule(options.headless ? NativeDialogs::CreateHeadless() : NativeDialogs::CreateWindowed());
    engine.AddModule(options.headless ? Clipboard::CreateHeadless() : Clipboard::CreateWindowed());

    std::unique_ptr<Renderer> renderer =
        options.headless ? Renderer::CreateHeadless(RendererOptions{}) : Renderer::CreateWindowed(RendererOptions{});
    Renderer* r = renderer.get();
    in->setWindowToLogical([r](float x, float y) { return r->WindowToLogical(x, y); });
    in->setLogicalSize(r->logicalWidth(), r->logicalHeight());
    // Last, so it is torn down last: the UI unregisters from it on its way out.
    engine.AddModule(std::move(renderer));
}

}  // namespace bs
