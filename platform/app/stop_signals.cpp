/*
 * Keeps the number of a caught SIGINT or SIGTERM in one flag for the run to poll, so the program
 * can finish its work before raising that signal again under its default action.
 */
#include "stop_signals.h"

#include <csignal>

namespace app {

namespace {
volatile std::sig_atomic_t g_stop = 0;

void OnStop(int sig) { g_stop = sig; }
}  // namespace

void CatchStopSignals() {
    struct sigaction sa {};
    sa.sa_handler = OnStop;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;  // the second one is not caught
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

int StopSignal() { return g_stop; }

void EndByStopSignal() {
    const int sig = g_stop;
    if (sig == 0) return;
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

}  // namespace app
