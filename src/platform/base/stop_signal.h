#pragma once
// SIGTERM and SIGINT as a request to stop: the handler only notes the signal, and the frame
// loop ends at the next frame boundary the way a closed window does. A second signal while the
// program is still stopping ends it at once.
namespace bs::StopSignal {

/// Installs the handlers for SIGTERM and SIGINT (before SDL starts, so that SDL keeps them).
void Install();
/// The signal received since Install, or 0.
int Received();

}  // namespace bs::StopSignal
