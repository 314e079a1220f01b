#pragma once

#include <iosfwd>
#include <string>

#include "host/options.h"

namespace host {

// Runs the app with no window and no audio device, from driver commands one a line; writes
// one line per event or answer. Returns the exit status: 0 at the end of the input or when the
// app quits, 2 at the first command it cannot carry out.
int runDriver(const Options& options, std::istream& in, std::ostream& out);

// The headless host: a script file, standard input, or the built-in demo road.
int runHeadless(const Options& options);

}  // namespace host
