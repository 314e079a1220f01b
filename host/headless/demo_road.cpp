/*
 * Plays a fixed tour of the app without a display and saves a screenshot at each stop. The stops
 * are joined into one driver script, run in a single go with its log written beside the pictures.
 * The result is the driver's status, or 2 when the folder cannot be made.
 */
#include "host/headless/demo_road.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "host/headless/driver.h"

namespace host {

namespace {

// Each stop: the driver commands that lead there, and the screenshot's name.
struct DemoStop {
  const char* commands;
  const char* shot;
};

// Order matters: each stop carries on from the screen the one before it left.
constexpr DemoStop kDemoRoad[] = {
    {"tick 2", "01-launch"},
    {"tick 40", "02-start-up"},
    {"tick 160", "03-first-menu"},
    {"net settle\nkey back", "04-exit-panel"},
    {"tap ExitClipe/button_No", "05-first-menu-again"},
    {"tap //@actios62_199\ntick 30", "06-letters-intro"},
    {"tick 60", "07-letter-chooser"},
    {"tap //@c_b_216\ntick 60", "08-letter-b"},
    {"tap //@c_c_217\ntick 60", "09-letter-c"},
    {"tap //@actios5_139\ntick 10", "10-home"},
    {"tap //@actios68_1835\ntick 10", "11-games"},
    {"tap //@actiosg1_1683\ntick 10", "12-dots-chooser"},
    {"tap //@az1_1712\ntick 10", "13-dots-star"},
    {"tap //@_0001_1695\ntick 10\ntap //@_0001_1695\ntick 10\ntap //@_0001_1695\ntick 10", "14-dots-three-lines"},
};

}  // namespace

int runDemo(const Options& options) {
  namespace fs = std::filesystem;
  fs::path dir = options.demoDir.empty() ? fs::path("demo") : fs::path(options.demoDir);
  std::error_code ec;
  // A folder that already exists is no error, so the demo can be run again into it.
  fs::create_directories(dir, ec);
  if (ec) {
    std::cerr << "sprout: cannot make the demo folder " << dir << ": " << ec.message() << '\n';
    return 2;
  }
  std::ostringstream script;
  for (const auto& stop : kDemoRoad) {
    // The first stop becomes "tick 2", then "shot" with the path of 01-launch.png in the demo
    // folder.
    script << stop.commands << '\n' << "shot " << (dir / (std::string(stop.shot) + ".png")).string() << '\n';
  }
  std::istringstream in(script.str());
  std::ofstream log(dir / "demo.log");
  int status = runDriver(options, in, log);
  std::cout << "No display: played the demo headless. Screenshots are in " << fs::absolute(dir).string()
            << " (the driver's log is demo.log there).\n";
  return status;
}

}  // namespace host
