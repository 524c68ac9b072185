// The balancing simulator: `reelmatch --balance`.
#pragma once

#include <string>

#include "options.h"

namespace app {

// Plays the levels o.levelsFrom..o.levelsTo o.runs times each on o.jobs
// processes and prints the table. Returns the program's exit status.
int RunBalance(const Options& o, const std::string& assetRoot);

}  // namespace app
