#pragma once
// The window's event source for InputModule: SDL events translated into InputEvents.
namespace bs {
class InputModule;
}

namespace bs::sdl {

/// Drains SDL's event queue into `input` (through InputModule::Apply); does nothing unless
/// SDL's video subsystem is running, so headless runs have no event source.
void PollWindowEvents(InputModule& input);

}  // namespace bs::sdl
