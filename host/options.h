#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

namespace host {

// The command line both hosts share.
struct Options {
  bool headless = false;
  std::string script;  // headless: read commands from this file instead of standard input
  uint64_t seed = 1;         // parseOptions: --seed N, or see seedByDefault
  std::string ads = "none";  // none: no advertising client; sim: the simulated one
  std::string promoBase;     // empty: the build-time setting
  bool demo = false;         // headless: play the built-in demo road and write screenshots
  std::string demoDir;       // where the demo's screenshots go
  bool trace = false;        // window: print the debug trace lines (the driver always does)
  std::string dataDir;        // where progress.db is kept; empty: in memory (the window fills in its default)
  bool progressAcks = false; // headless: a line for each record the store has committed
  bool help = false;
  bool checkRedraw = false;  // tests: after every tick, compare a partial redraw with a full one
  bool checkSounds = false;  // tests: after every tick, check the voices and their captions (SoundChecks)
};

// Parses argv; on a bad option writes a message to stderr and returns nothing.
std::optional<Options> parseOptions(int argc, char** argv);

// The seed when --seed does not give one: the window draws it from the system on each launch,
// so that the grown-ups' gate and the memory cards differ from one launch to the next; a
// headless run takes 1, so that a script prints the same lines every time.
uint64_t seedByDefault(bool headless);

// The usage and what each option does.
void printHelp(std::ostream& out);

// The folder of generated assets: beside the executable, or the build tree's.
std::string assetDirectory();

}  // namespace host
