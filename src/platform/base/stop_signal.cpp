#include "platform/base/stop_signal.h"

#include <csignal>
#include <initializer_list>

#include <unistd.h>

namespace bs::StopSignal {

namespace {
// Written by the handler, so only a lock-free atomic type will do.
volatile std::sig_atomic_t gReceived = 0;

void Note(int signal) {
    if (gReceived != 0) ::_exit(128 + signal);
    gReceived = signal;
}

void Set(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT}) sigaction(signal, &action, nullptr);
}
}  // namespace

void Install() { Set(Note); }

int Received() { return gReceived; }

}  // namespace bs::StopSignal
