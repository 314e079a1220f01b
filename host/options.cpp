/*
 * Turns the command line into Options: one pass over the arguments, then the checks that need all
 * of them. A bad option ends the parse at once, with a message and the usage on standard error and
 * no Options for the caller. Asking for help is just recorded here, and parsing goes on. The asset
 * folder is found separately, from where the executable lies.
 */
#include "host/options.h"

#include <charconv>
#include <filesystem>
#include <iostream>
#include <random>
#include <string_view>

namespace host {

namespace {

constexpr std::string_view kUsage =
    "usage: sprout [--headless [--script FILE] | --demo [DIR]] [--seed N] [--ads none|sim]"
    " [--promo-base URL] [--data-dir DIR] [--progress-acks] [--trace]\n";

constexpr std::string_view kHelp =
    "Sprout: a first English app for children of about 2 to 6.\n"
    "\n"
    "  (no option)        the app in a window\n"
    "  --headless         no window and no sound device: reads driver commands, one a line, from\n"
    "                     standard input and prints one line per event (see docs/driver.md)\n"
    "  --script FILE      with --headless: reads the commands from FILE\n"
    "  --demo [DIR]       plays the built-in demo headless, always on seed 1, and writes its\n"
    "                     screenshots to DIR\n"
    "  --seed N           the seed of the app's random choices; by default the window draws one\n"
    "                     from the system on each launch, and --headless takes 1\n"
    "  --ads none|sim     the advertising client: none (the default) or sim, test ads only and\n"
    "                     no network, paced by the window or by the driver's ads commands\n"
    "  --promo-base URL   the promotion server's address, in place of the build-time setting\n"
    "  --data-dir DIR     keeps the child's progress in DIR/progress.db; the window's default is\n"
    "                     $XDG_DATA_HOME/sprout (or ~/.local/share/sprout), and --headless keeps\n"
    "                     it in memory\n"
    "  --progress-acks    with --headless: prints a line for each record once it is on the disk\n"
    "                     (see docs/driver.md)\n"
    "  --trace            the window prints the app's debug trace lines on standard error\n"
    "  --help             prints this and exits\n";

}  // namespace

std::optional<Options> parseOptions(int argc, char** argv) {
  Options o;
  bool seeded = false;
  auto fail = [](std::string_view why) -> std::optional<Options> {
    std::cerr << "sprout: " << why << "\n" << kUsage;
    return std::nullopt;
  };
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Takes the next argument whatever it looks like and moves i past it, so --script --trace
    // names a file called --trace. Null when the option came last.
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--trace") {
      o.trace = true;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--demo") {
      o.headless = o.demo = true;
      // The folder may be left out, so an argument that starts with a dash is not taken for it:
      // --demo --seed 5 leaves demoDir empty.
      if (i + 1 < argc && argv[i + 1][0] != '-') o.demoDir = argv[++i];
    } else if (arg == "--script") {
      const char* v = value();
      if (!v) return fail("--script needs a file");
      o.script = v;
    } else if (arg == "--seed") {
      const char* v = value();
      std::string_view s = v ? v : "";
      auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), o.seed);
      // The whole text must be a number that fits 64 bits: 12x stops before the x, -5 is refused
      // because the seed is unsigned, and 18446744073709551616 is out of range.
      if (!v || ec != std::errc() || end != s.data() + s.size()) return fail("--seed needs a whole number");
      seeded = true;
    } else if (arg == "--ads") {
      const char* v = value();
      if (!v || (std::string_view(v) != "none" && std::string_view(v) != "sim")) return fail("--ads is none or sim");
      o.ads = v;
    } else if (arg == "--data-dir") {
      const char* v = value();
      if (!v || !*v) return fail("--data-dir needs a folder");
      o.dataDir = v;
    } else if (arg == "--progress-acks") {
      o.progressAcks = true;
    } else if (arg == "--promo-base") {
      const char* v = value();
      if (!v) return fail("--promo-base needs an address");
      o.promoBase = v;
    } else {
      return fail("unknown option " + std::string(arg));
    }
  }
  // Checked after the loop, so --script may stand before --headless. With --demo it passes too,
  // since that sets headless.
  if (!o.script.empty() && !o.headless) return fail("--script goes with --headless");
  if (o.progressAcks && !o.headless) return fail("--progress-acks goes with --headless");
  // A separate flag is needed because the default, 1, is also a seed that can be asked for.
  if (!seeded) o.seed = seedByDefault(o.headless);
  return o;
}

uint64_t seedByDefault(bool headless) {
  if (headless) return 1;
  std::random_device system;
  // Each draw gives 32 bits. The first is widened before the shift, as shifting a 32-bit value by
  // 32 is undefined.
  return uint64_t(system()) << 32 | system();
}

void printHelp(std::ostream& out) { out << kUsage << '\n' << kHelp; }

std::string assetDirectory() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    auto beside = exe.parent_path() / "assets";
    // The folder counts only if the sound list is in it. With ec passed, a failed look-up reads as
    // not there instead of throwing.
    if (std::filesystem::exists(beside / "sounds" / "sounds.tsv", ec)) return beside.string();
  }
  return SPROUT_BUILD_ASSET_DIR;
}

}  // namespace host
