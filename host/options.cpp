#include "host/options.h"

#include <charconv>
#include <filesystem>
#include <iostream>
#include <string_view>

namespace host {

std::optional<Options> parseOptions(int argc, char** argv) {
  Options o;
  auto fail = [](std::string_view why) -> std::optional<Options> {
    std::cerr << "sprout: " << why << "\n"
              << "usage: sprout [--headless [--script FILE] | --demo [DIR]] [--seed N] [--ads none|sim]"
                 " [--promo-base URL]\n";
    return std::nullopt;
  };
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--demo") {
      o.headless = o.demo = true;
      if (i + 1 < argc && argv[i + 1][0] != '-') o.demoDir = argv[++i];
    } else if (arg == "--script") {
      const char* v = value();
      if (!v) return fail("--script needs a file");
      o.script = v;
    } else if (arg == "--seed") {
      const char* v = value();
      std::string_view s = v ? v : "";
      auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), o.seed);
      if (!v || ec != std::errc() || end != s.data() + s.size()) return fail("--seed needs a whole number");
    } else if (arg == "--ads") {
      const char* v = value();
      if (v && std::string_view(v) == "sim") return fail("--ads sim: this build has no simulated advertising client yet");
      if (!v || std::string_view(v) != "none") return fail("--ads is none or sim");
      o.ads = v;
    } else if (arg == "--promo-base") {
      const char* v = value();
      if (!v) return fail("--promo-base needs an address");
      o.promoBase = v;
    } else {
      return fail("unknown option " + std::string(arg));
    }
  }
  if (!o.script.empty() && !o.headless) return fail("--script goes with --headless");
  return o;
}

std::string assetDirectory() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    auto beside = exe.parent_path() / "assets";
    if (std::filesystem::exists(beside / "sounds" / "sounds.tsv", ec)) return beside.string();
  }
  return SPROUT_BUILD_ASSET_DIR;
}

}  // namespace host
