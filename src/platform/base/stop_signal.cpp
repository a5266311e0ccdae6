#include "platform/base/stop_signal.h"

#include <atomic>
#include <csignal>
#include <initializer_list>

#include <unistd.h>

namespace bs::StopSignal {

namespace {
// Written by the handler, so only lock-free atomics will do. Two signals may be handled at
// once on two threads; the count tells them apart.
std::atomic<int> gCount{0};
std::atomic<int> gReceived{0};
static_assert(std::atomic<int>::is_always_lock_free);

void Note(int signal) {
    const int earlier = gCount.fetch_add(1);
    if (earlier == 0) gReceived = signal;
    else if (earlier >= 2) ::_exit(128 + signal);
}

void Set(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}
}  // namespace

void Install() { Set(Note); }

int Received() { return gReceived; }

bool GiveUpWaiting() { return gCount >= 2; }

}  // namespace bs::StopSignal
