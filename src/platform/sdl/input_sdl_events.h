#pragma once
// The window's event source for InputModule: SDL events translated into InputEvents.
#include <map>

struct _SDL_GameController;

namespace bs {
class InputModule;
struct RumbleRequest;
}

namespace bs::sdl {

/// Drains SDL's event queue into an InputModule (through InputModule::Apply) and keeps open
/// every game controller SDL reports, from the start or plugged in later, closing each as it
/// is pulled out. Does nothing unless SDL's video subsystem runs, so headless runs have no
/// event source; starts SDL's game controller subsystem with the first poll that finds video.
class SdlEventSource {
public:
    SdlEventSource() = default;
    /// Closes the controllers and stops the controller subsystem if this source started it.
    ~SdlEventSource();
    SdlEventSource(const SdlEventSource&) = delete;
    SdlEventSource& operator=(const SdlEventSource&) = delete;

    /// One frame's events, applied in the queue's order.
    void Poll(InputModule& input);
    /// Rumbles every open controller that has motors; the others are left alone.
    void Rumble(const RumbleRequest& request);
    /// Controllers open now.
    int openControllers() const { return static_cast<int>(controllers_.size()); }

private:
    void Open(int deviceIndex, InputModule& input);
    std::map<int, _SDL_GameController*> controllers_;  // by joystick instance id
    bool startedControllers_ = false;
    bool triedControllers_ = false;
};

}  // namespace bs::sdl
