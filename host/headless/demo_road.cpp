/*
 * Plays a fixed tour of the app by writing a driver script and running it. The table gives each
 * stop its commands and a picture name; runDemo joins them into one text, with a `shot` after each
 * stop, and passes that to runDriver with a fixed seed. The stops share one session, so each
 * starts from where the one before left the app, and their order matters. The driver's output goes
 * to a log file beside the pictures.
 */
#include "host/headless/demo_road.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "host/headless/driver.h"

namespace host {

namespace {

// Each stop: the driver commands that lead there, and the screenshot's name. The answers the
// log shows at a stop (`state`, `get`) say what its screenshot should show.
struct DemoStop {
  // One or more driver lines separated by newlines. The last has none, as runDemo adds it.
  const char* commands;
  // A bare file name: runDemo puts the folder before it and `.png` after it.
  const char* shot;
};

// The memory stops tap the pairs where this seed deals them.
constexpr uint64_t kDemoSeed = 1;

// Tick counts add up from stop to stop: the first three pictures are taken after 2, 42 and 202
// ticks. Stops that begin with `jump` go straight to a scene and frame, but still inherit the rest
// of the session's state. The fourth number of a `drag` is its count of moves, and a path starting
// with `//` is searched for through the whole tree. Adding ticks or taps to one stop can therefore
// change the later pictures.
constexpr DemoStop kDemoRoad[] = {
    {"tick 2", "01-launch"},
    {"tick 40", "02-start-up"},
    {"tick 160", "03-first-menu"},
    {"net settle\nkey back\nget ExitClipe", "04-exit-panel"},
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
    {"jump 21 2\ntick 2\ntap //@actios61copy3_2432\ntick 10", "15-quiz-numbers"},
    {"tap //@s_123_10_2523\ntick 30", "16-quiz-answered-right"},
    {"tick 50\nstate", "17-quiz-next-step"},
    {"jump 14 3\ntick\ndrag puzzle/shapeA1 266 273.5\ndrag puzzle/shapeA2 488 280.5\n"
     "drag puzzle/shapeA3 689 287.5\ndrag puzzle/shapeA4 281 569.5\n"
     "drag puzzle/shapeA5 482 576.5\ndrag puzzle/shapeA6 704 548.5\ntick 10\nget puzzle",
     "18-puzzle-done"},
    {"jump 6 4\ntick 2\npress 746 112\nmove 714 108\nmove 682 104\nmove 650 99\n"
     "move 618 95\nmove 584 112\nmove 551 130\nmove 517 147\nmove 507 178\nmove 497 208\n"
     "move 487 239\nmove 477 270\nmove 485 303\nmove 492 336\nmove 500 368\nmove 508 401\n"
     "move 534 416\nmove 561 430\nmove 587 445\nmove 616 419\nmove 646 392\nmove 675 366\n"
     "move 690 333\nmove 706 300\nmove 722 268\nmove 737 235\nrelease 737 235\ntick 10\n"
     "get ms/mask1",
     "19-write-revealed"},
    {"jump 10 3\ntick 2", "20-paint-page"},
    {"tap paint/pen_4\ndrag paint/M4 362 268 16\ndrag paint/M4 348 247 16\n"
     "drag paint/M4 325 239 16\ndrag paint/M4 340 220 16\ndrag paint/M4 340 195 16\n"
     "drag paint/M4 364 204 16\ndrag paint/M4 387 196 16\ndrag paint/M4 386 221 16\n"
     "drag paint/M4 401 241 16\ndrag paint/M4 377 248 16\ntap paint/pen_5\n"
     "drag paint/M11 505 207 16\ndrag paint/M11 563 244 16\ndrag paint/M11 636 243 16\n"
     "drag paint/M11 612 301 16\ndrag paint/M11 636 359 16\ndrag paint/M11 563 358 16\n"
     "drag paint/M11 505 395 16\ndrag paint/M11 484 336 16\ndrag paint/M11 424 301 16\n"
     "drag paint/M11 485 266 16\ntap paint/pen_10\ndrag paint/M12 799 202 16\n"
     "drag paint/M12 835 256 16\ndrag paint/M12 903 279 16\ndrag paint/M12 853 324 16\n"
     "drag paint/M12 849 386 16\ndrag paint/M12 782 360 16\ndrag paint/M12 712 376 16\n"
     "drag paint/M12 720 314 16\ndrag paint/M12 681 262 16\ndrag paint/M12 752 250 16\n"
     "tap paint/pen_15\ndrag paint/M13 603 404 16\ndrag paint/M13 610 458 16\n"
     "drag paint/M13 652 496 16\ndrag paint/M13 598 518 16\ndrag paint/M13 572 566 16\n"
     "drag paint/M13 532 526 16\ndrag paint/M13 473 519 16\ndrag paint/M13 502 472 16\n"
     "drag paint/M13 492 418 16\ndrag paint/M13 551 429 16\ntap paint/pen_3\n"
     "drag paint/M14 845 426 16\ndrag paint/M14 828 478 16\ndrag paint/M14 851 528 16\n"
     "drag paint/M14 792 529 16\ndrag paint/M14 747 564 16\ndrag paint/M14 727 513 16\n"
     "drag paint/M14 677 485 16\ndrag paint/M14 724 452 16\ndrag paint/M14 737 400 16\n"
     "drag paint/M14 786 430 16\ntick 2",
     "21-paint-page-coloured"},
    {"jump 13 2\ntick 2", "22-memory"},
    {"tap @Card:1\ntap @Card:3\ntick\ntap @Card:2\ntap @Card:4\ntick\nget", "23-memory-level-won"},
    {"wait 950\nstate", "24-memory-level-two"},
};

}  // namespace

// Returns 2 when the folder cannot be made, and otherwise the driver's own status: 0 at the end of
// the road, 2 at the first command that fails, after which no later picture is taken.
int runDemo(const Options& options) {
  namespace fs = std::filesystem;
  // The default is relative to the current working directory.
  fs::path dir = options.demoDir.empty() ? fs::path("demo") : fs::path(options.demoDir);
  std::error_code ec;
  // A folder that is already there is no error, so the demo can be played again into the same
  // place. The error code form reports a failure here instead of throwing.
  fs::create_directories(dir, ec);
  if (ec) {
    std::cerr << "sprout: cannot make the demo folder " << dir << ": " << ec.message() << '\n';
    return 2;
  }
  std::ostringstream script;
  for (const auto& stop : kDemoRoad) {
    // With the default folder on a system that uses forward slashes, the first stop becomes the
    // two lines `tick 2` and `shot demo/01-launch.png`.
    script << stop.commands << '\n' << "shot " << (dir / (std::string(stop.shot) + ".png")).string() << '\n';
  }
  std::istringstream in(script.str());
  std::ofstream log(dir / "demo.log");
  // The caller's options are const, so a copy takes the fixed seed. It replaces any seed the
  // caller chose, because the memory stops name cards by position; the other options still apply.
  Options seeded = options;
  seeded.seed = kDemoSeed;
  int status = runDriver(seeded, in, log);
  std::cout << "No display: played the demo headless. Screenshots are in " << fs::absolute(dir).string()
            << " (the driver's log is demo.log there).\n";
  return status;
}

}  // namespace host
