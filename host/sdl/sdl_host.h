#pragma once

#include "host/options.h"

namespace host {

// Runs the app in a desktop window until it quits or the window closes; the exit status.
int runWindowed(const Options& options);

}  // namespace host
