#pragma once

#include "host/options.h"

namespace host {

// Plays the built-in demo road headless, writing a screenshot at each stop into the demo
// folder, and says where they are.
int runDemo(const Options& options);

}  // namespace host
