// How many processors this process may run on.
#pragma once

namespace atacor {

// The processors the process is allowed to run on (its affinity mask where
// the system has one, else the processors the machine has); at least 1.
int UsableProcessors();

}  // namespace atacor
