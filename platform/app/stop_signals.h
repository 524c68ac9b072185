// SIGINT and SIGTERM in a headless run: instead of ending the process where
// it stands (and losing the progress the store has not written yet), they
// end the run after its frame; the program then writes what is queued and
// ends by the same signal, so whoever sent it sees the usual outcome. A
// second signal while that happens ends the process at once.
// (A window gets them from SDL as a request to close, which ends the run the
// same way.)
#pragma once

namespace app {

// Installs the handlers (replacing any other, e.g. SDL's in a run that fell
// back to headless after starting SDL).
void CatchStopSignals();
// The signal that asked the run to stop, or 0.
int StopSignal();
// If a stop signal came: ends the process by it (call after the store flushed).
void EndByStopSignal();

}  // namespace app
