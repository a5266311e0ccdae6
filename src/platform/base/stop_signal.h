#pragma once
// SIGTERM, SIGINT and SIGHUP (the terminal that started the program closing) as a request to
// stop: the handler only notes the signal, and the frame loop ends at the next frame boundary the way a closed window does. A second signal while the
// program is still stopping ends its waits (a busy store is not waited for: what it has not
// taken is kept aside); a third ends the program at once.
namespace bs::StopSignal {

/// Installs the handlers for SIGTERM, SIGINT and SIGHUP. The program does so before anything
/// else, so that a signal sent as soon as it runs is not met by the default action.
void Install();
/// The first signal received since Install, or 0.
int Received();
/// True once a second signal has come: the program stops waiting for anything on its way out.
bool GiveUpWaiting();

}  // namespace bs::StopSignal
