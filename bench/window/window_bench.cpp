// The real windowed program under an X server, as a user's machine runs it, on each screen it
// visits in one session: the start-up animation (the median of it over several launches), the
// home menu while its hidden exit panel plays its hint and then still, a letter lesson with its
// narration and clips moving and then at rest, the memory game with a card tapped each second,
// a scratch card rubbed and its letter traced, a colouring page coloured by a finger and filled
// by taps, a connect-the-dots picture joined by a finger, a new sticker flying to the book, and
// the sticker book with every sticker earned, a page turned each second. The window keeps its
// progress in a folder of the bench's own, filled beforehand with every sticker but the one it
// earns.
// Each figure is CPU time per frame of the app process (all its threads, then its main thread
// alone, which ticks and draws; the others are SDL's audio and the like) as a multiple of one
// in-cache copy of a 1280 x 720 ARGB frame buffer timed here in the same run (the median of many
// copies, buffers warm, taken after each screen), with the same copy made after a frame's wait
// printed beside it: the memory a window writes once a frame may have gone cold by then. The X
// server's own CPU time per frame is shown beside the figures, then the window's peak memory and
// the time from exec to the first frame on screen.
//
// Usage: sprout_window_bench SPROUT [SECONDS_PER_SCREEN]
// With no DISPLAY it starts its own Xvfb. Taps go through xdotool, at the points where the
// object is the topmost hit, found on a headless session of the same seed.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/progress.h"
#include "bench/bench_support.h"
#include "games/scratch/scratch_art.h"
#include "games/scratch/scratch_members.h"
#include "host/session.h"
#include "host/window_layout.h"
#include "navigation/connect_dots.h"
#include "shell/panel_hint.h"
#include "shell/root_timeline.h"
#include "stickers/stickers_room.h"

// Last: Xlib's macros (None, Status, ...) would clash with names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// CPU time of a process's threads since the meter started, in seconds, from the scheduler's
// own nanosecond count: all of them, or only the main one (which draws; the others are SDL's
// audio and the like). Every thread's count is read at each sample, so that one that ends (the
// audio thread, when the device closes after a silence) keeps what it ran until then.
class CpuMeter {
 public:
  explicit CpuMeter(pid_t pid) : pid_(pid) {
    sample();
    start_ = seen_;
  }

  void sample() {
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid_) + "/task", ec)) {
      std::ifstream in(task.path() / "schedstat");
      double ns = 0;
      if (in >> ns) seen_[std::stol(task.path().filename())] = ns;
    }
  }

  double seconds(bool mainOnly = false) const {
    double total = 0;
    for (const auto& [tid, ns] : seen_) {
      if (mainOnly && tid != pid_) continue;
      auto started = start_.find(tid);
      total += (ns - (started == start_.end() ? 0 : started->second)) / 1e9;
    }
    return total;
  }

 private:
  pid_t pid_;
  std::map<long, double> seen_, start_;
};

double peakMegabytes(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
  }
  return 0;
}

pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env = {}, int outFd = -1) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  for (const auto& e : env) putenv(strdup(e.c_str()));
  int null = open("/dev/null", O_WRONLY);
  dup2(outFd >= 0 ? outFd : null, STDOUT_FILENO);
  dup2(null, STDERR_FILENO);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  _exit(127);
}

void stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

// The data folder the benched windows keep their progress in, one for the whole run.
const std::filesystem::path& dataHome() {
  static const std::filesystem::path home = [] {
    auto path = std::filesystem::temp_directory_path() / ("sprout_window_bench." + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  return home;
}

// An X server of our own when there is no display: large enough that the window opens at the
// stage's own 1280 x 720.
struct XServer {
  pid_t server = 0;
  std::string name;

  XServer() {
    if (const char* d = std::getenv("DISPLAY"); d && *d) {
      name = d;
      return;
    }
    int fds[2];
    if (pipe(fds) != 0) return;
    server = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1920x1080x24", "-br", "-nolisten",
                    "tcp"});
    close(fds[1]);
    char buffer[32] = {};
    ssize_t got = read(fds[0], buffer, sizeof buffer - 1);
    close(fds[0]);
    if (got > 0) name = ":" + std::string(buffer, strcspn(buffer, "\n"));
    setenv("DISPLAY", name.c_str(), 1);
  }
  ~XServer() { stop(server); }
};

// One window of the real program, and what it costs.
class App {
 public:
  App(const std::string& sprout, ::Display* x) : x_(x) {
    started_ = Clock::now();
    // Its progress kept in a data folder of the bench's own, as the user's would be.
    pid_ = spawn({sprout}, {"SDL_AUDIODRIVER=dummy", "XDG_DATA_HOME=" + dataHome().string()});
  }
  ~App() { stop(pid_); }

  pid_t pid() const { return pid_; }

  // Seconds from exec until the window shows a first picture, or nothing after 10 s.
  std::optional<double> waitForFirstFrame() {
    while (since(started_) < 10) {
      if (findWindow() && showsSomething()) return since(started_);
      std::this_thread::sleep_for(500us);
    }
    return std::nullopt;
  }

  // A press and release at a stage point, through the letterbox of the window's present size.
  void tap(engine::Point stagePoint) { pointer(stagePoint, {"click", "1"}); }
  // A finger held down, moved and lifted, one call at a time.
  void press(engine::Point stagePoint) { pointer(stagePoint, {"mousedown", "1"}); }
  void move(engine::Point stagePoint) { pointer(stagePoint, {}); }
  void release(engine::Point stagePoint) { pointer(stagePoint, {"mouseup", "1"}); }

 private:
  // The pointer to a stage point, through the letterbox of the window's present size, then the
  // xdotool commands given.
  void pointer(engine::Point stagePoint, const std::vector<std::string>& then) {
    XWindowAttributes a;
    XGetWindowAttributes(x_, window_, &a);
    host::Letterbox box = host::Letterbox::fit(a.width, a.height);
    int px = int(box.dx + stagePoint.x * box.scale), py = int(box.dy + stagePoint.y * box.scale);
    std::vector<std::string> command{"xdotool", "mousemove", "--window", std::to_string(window_),
                                     std::to_string(px), std::to_string(py)};
    command.insert(command.end(), then.begin(), then.end());
    waitpid(spawn(command), nullptr, 0);
  }

  bool findWindow() {
    if (window_) return true;
    ::Window root = DefaultRootWindow(x_), parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(x_, root, &root, &parent, &children, &count)) return false;
    for (unsigned i = 0; i < count && !window_; ++i) {
      char* title = nullptr;
      XWindowAttributes a;
      if (XFetchName(x_, children[i], &title) && title && std::string(title) == "Sprout" &&
          XGetWindowAttributes(x_, children[i], &a) && a.map_state == IsViewable) {
        window_ = children[i];
      }
      if (title) XFree(title);
    }
    if (children) XFree(children);
    return window_ != 0;
  }

  // Any pixel of a coarse grid over the window that is not the black of a window never drawn.
  bool showsSomething() {
    XWindowAttributes a;
    if (!XGetWindowAttributes(x_, window_, &a)) {
      window_ = 0;
      return false;
    }
    if (a.width < 8 || a.height < 8) return false;
    XImage* image = XGetImage(x_, window_, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!image) return false;
    bool seen = false;
    for (int gy = 1; gy < 8 && !seen; ++gy) {
      for (int gx = 1; gx < 8 && !seen; ++gx) seen = (XGetPixel(image, a.width * gx / 8, a.height * gy / 8) & 0xffffff) != 0;
    }
    XDestroyImage(image);
    return seen;
  }

  ::Display* x_;
  pid_t pid_;
  ::Window window_ = 0;
  Clock::time_point started_;
};

// The same app, headless, kept on the same screens as the window: it says where to tap.
class Guide {
 public:
  Guide() { session_ = std::make_unique<host::Session>(options_, log_, platform_); }

  void wait(double seconds) {
    for (int i = 0; i < int(seconds * engine::kFramesPerSecond); ++i) session_->runtime().tick();
  }

  // Ticks until an object of the class stands on the stage (at most 20 s); the seconds it took.
  double waitFor(const std::string& className) {
    int ticks = 0;
    for (int nth = 1; !find(session_->stage(), className, nth) && ticks < 20 * engine::kFramesPerSecond; nth = 1) {
      session_->runtime().tick();
      ++ticks;
    }
    return double(ticks) / engine::kFramesPerSecond;
  }

  // Where a tap lands on the first object of the class, found anywhere on the stage; taps it here too.
  std::optional<engine::Point> tap(const std::string& className, int nth = 1) {
    engine::DisplayObject* target = find(session_->stage(), className, nth);
    if (!target) return std::nullopt;
    engine::Rect box = target->boundsIn(nullptr);
    for (int steps : {1, 8, 32}) {
      for (int iy = 0; iy <= steps; ++iy) {
        for (int ix = 0; ix <= steps; ++ix) {
          double fx = steps == 1 ? 0.5 : double(ix) / steps, fy = steps == 1 ? 0.5 : double(iy) / steps;
          engine::Point p{box.left + box.width() * fx, box.top + box.height() * fy};
          if (!lands(p, target)) continue;
          session_->stage().pointerDown(p);
          session_->stage().pointerUp(p);
          return p;
        }
      }
    }
    return std::nullopt;
  }

  std::string scene() { return session_->root().currentScene().name; }

  // Where the dots of the first connect-the-dots picture of the class stand on the stage.
  std::vector<engine::Point> dotsOf(const std::string& className) {
    int nth = 1;
    auto* picture = dynamic_cast<navigation::ConnectDots*>(find(session_->stage(), className, nth));
    std::vector<engine::Point> out;
    if (picture) {
      for (engine::Point d : picture->dots()) out.push_back(picture->localToGlobal(d));
    }
    return out;
  }

  // Seconds until the root leaves the scene it shows, ticking through it (at most a minute).
  double secondsInScene() {
    std::string now = scene();
    int ticks = 0;
    while (scene() == now && ticks < 60 * engine::kFramesPerSecond) {
      session_->runtime().tick();
      ++ticks;
    }
    return double(ticks) / engine::kFramesPerSecond;
  }

 private:
  static engine::DisplayObject* find(const engine::Container& from, const std::string& className, int& nth) {
    for (const auto& child : from.children()) {
      if (child->className() == className && --nth == 0) return child.get();
      if (auto* sub = dynamic_cast<const engine::Container*>(child.get())) {
        if (auto* found = find(*sub, className, nth)) return found;
      }
    }
    return nullptr;
  }

  bool lands(engine::Point p, engine::DisplayObject* target) {
    if (p.x < 0 || p.y < 0 || p.x > engine::kStageWidth || p.y > engine::kStageHeight) return false;
    for (auto* o = session_->stage().targetAt(p); o; o = o->parent()) {
      if (o == target) return true;
    }
    return false;
  }

  bench::QuietLog log_;
  bench::IdlePlatform platform_;
  host::Options options_;
  std::unique_ptr<host::Session> session_;
};

// The sticker the session earns on the window, a letter lesson watched to its end.
constexpr app::Activity kEarnedActivity = app::Activity::Lesson;
constexpr std::string_view kEarnedItem = "c";
constexpr const char* kEarnedButton = "c_c_217";

// Every sticker earned but that one, in the store the benched windows keep their progress in,
// as a child who has played everything else has it.
void earnAllButOne() {
  host::Options options;
  options.dataDir = (dataHome() / "sprout").string();
  bench::QuietLog log;
  bench::IdlePlatform platform;
  host::Session session(options, log, platform);
  for (const auto& sticker : app::stickers()) {
    if (sticker.activity != kEarnedActivity || sticker.item != kEarnedItem)
      session.progress().record(sticker.activity, sticker.item);
  }
}

struct Figure {
  std::string screen;
  double appMs, mainMs, serverMs;
};

double pathLength(const std::vector<engine::Point>& line) {
  double total = 0;
  for (size_t i = 1; i < line.size(); ++i) total += std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
  return total;
}

// The point `distance` along the polyline from its start.
engine::Point pointAlong(const std::vector<engine::Point>& line, double distance) {
  for (size_t i = 1; i < line.size(); ++i) {
    double segment = std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
    if (distance <= segment && segment > 0) {
      double t = distance / segment;
      return {line[i - 1].x + (line[i].x - line[i - 1].x) * t, line[i - 1].y + (line[i].y - line[i - 1].y) * t};
    }
    distance -= segment;
  }
  return line.back();
}

double median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + long(values.size() / 2), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: sprout_window_bench SPROUT [SECONDS_PER_SCREEN]\n";
    return 2;
  }
  if (std::system("command -v xdotool >/dev/null") != 0) {
    std::cerr << "sprout_window_bench: xdotool is not installed (./dev installs it)\n";
    return 77;
  }
  std::string sprout = std::filesystem::absolute(argv[1]).string();
  double seconds = argc > 2 ? std::atof(argv[2]) : 10;
  XServer display;
  ::Display* x = XOpenDisplay(display.name.c_str());
  if (!x) {
    std::cerr << "sprout_window_bench: no X server (install xvfb, or set DISPLAY)\n";
    return 77;
  }
  // Windows come and go under the poll (a program ending, one starting): not a failure here.
  XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });

  std::vector<Figure> figures;
  double peak = 0, session = 0;
  earnAllButOne();
  pid_t server = display.server;
  // The yardstick is timed after each screen, so that it sees the machine as the screens did
  // over the whole run, not only as it is at the end.
  bench::FrameBufferCopy copy;
  std::vector<double> copySeconds, coldCopySeconds;
  constexpr int kCopiesAfterEachScreen = 401, kColdCopiesAfterEachScreen = 12;
  auto measureOnce = [&](App& app, const std::string& screen, double span,
                         const std::function<void(double)>& during) -> Figure {
    CpuMeter appCpu(app.pid());
    std::optional<CpuMeter> serverCpu;
    if (server) serverCpu.emplace(server);
    auto start = Clock::now();
    while (since(start) < span) {
      during(since(start));
      std::this_thread::sleep_for(20ms);
      appCpu.sample();
      if (serverCpu) serverCpu->sample();
    }
    double elapsed = since(start);
    double frames = elapsed * engine::kFramesPerSecond;
    for (int i = 0; i < kCopiesAfterEachScreen; ++i) copySeconds.push_back(copy.seconds());
    for (int i = 0; i < kColdCopiesAfterEachScreen; ++i) coldCopySeconds.push_back(copy.secondsAfterSleep());
    return {screen, appCpu.seconds() / frames * 1e3, appCpu.seconds(true) / frames * 1e3,
            serverCpu ? serverCpu->seconds() / frames * 1e3 : 0};
  };
  auto measure = [&](App& app, const std::string& screen, double span, const std::function<void(double)>& during) {
    figures.push_back(measureOnce(app, screen, span, during));
  };
  auto idle = [](double) {};
  const double startUp = Guide().secondsInScene();
  // The start-up is measured on each of several launches, and the median shown: it runs for
  // three seconds, and one run of it moves by a quarter with what else the machine does.
  std::vector<double> launches;
  std::vector<Figure> startUps;
  for (int i = 0; i < 5; ++i) {
    App app(sprout, x);
    if (auto first = app.waitForFirstFrame()) {
      launches.push_back(*first);
      startUps.push_back(measureOnce(app, "", startUp - 0.2, idle));
    }
  }
  {
    Guide guide;
    guide.secondsInScene();  // to the menu, where the session goes on
    App app(sprout, x);
    if (!app.waitForFirstFrame()) {
      std::cerr << "sprout_window_bench: the window never showed a picture\n";
      return 1;
    }
    auto entered = Clock::now();
    startUps.push_back(measureOnce(app, "", startUp - 0.2, idle));
    auto middle = [&startUps](double Figure::*column) {
      std::vector<double> values;
      for (const Figure& f : startUps) values.push_back(f.*column);
      return median(std::move(values));
    };
    figures.push_back({"start-up animation, median of " + std::to_string(startUps.size()), middle(&Figure::appMs),
                       middle(&Figure::mainMs), middle(&Figure::serverMs)});
    // On the menu the hidden exit panel plays its hint (a hand tapping its play sign, for a
    // child who opens it): measured while it plays and once it is over.
    constexpr double kFrame = 1.0 / engine::kFramesPerSecond;
    const double hintFrom = shell::PanelHintStarter::kStartFrame * kFrame,
                 hintTo = hintFrom + shell::PanelHintHand::kFrames * kFrame;
    auto untilOnMenu = [&](double at) {
      std::this_thread::sleep_for(std::chrono::duration<double>(std::max(0.0, startUp + at - since(entered))));
    };
    untilOnMenu(hintFrom + 0.2);
    measure(app, "home menu, its hidden hint playing", hintTo - hintFrom - 0.4, idle);
    untilOnMenu(hintTo + 0.5);
    guide.wait(hintTo + 0.5);
    measure(app, "still home menu", seconds, idle);

    auto go = [&](const std::string& className) {
      auto p = guide.tap(className);
      if (!p) {
        std::cerr << "sprout_window_bench: nothing of " << className << " to tap on " << guide.scene() << '\n';
        std::exit(1);
      }
      app.tap(*p);
    };
    go("actios62_199");
    std::this_thread::sleep_for(4s);
    guide.wait(4);
    go("c_b_216");
    measure(app, "letter lesson, narration and clips moving", 5, idle);
    guide.wait(5);
    measure(app, "letter lesson at rest", seconds, idle);
    go("actios5_139");
    std::this_thread::sleep_for(1s);
    guide.wait(1);
    go("actios68_1835");
    std::this_thread::sleep_for(1s);
    guide.wait(1);
    go("actiosg2_1684");
    std::this_thread::sleep_for(1s);
    guide.wait(1);
    std::vector<engine::Point> cards;
    for (int i = 1; i <= 4; ++i) {
      if (auto p = guide.tap("Card", i)) cards.push_back(*p);
    }
    if (cards.empty()) {
      std::cerr << "sprout_window_bench: no cards on " << guide.scene() << '\n';
      return 1;
    }
    int tapped = 0;
    measure(app, "memory game, a card tapped each second", seconds, [&](double t) {
      if (t >= tapped) app.tap(cards[size_t(tapped++) % cards.size()]);
    });

    // A finger rubbing to and fro along a zigzag over the box, about one stage unit a millisecond.
    auto rub = [&](const std::string& screen, engine::Rect box) {
      auto along = [&](double t) {
        double sweep = std::fmod(t * 1000 / box.width(), 2.0), row = std::fmod(t * 0.7, 1.0);
        return engine::Point{box.left + box.width() * (sweep < 1 ? sweep : 2 - sweep), box.top + box.height() * row};
      };
      app.press(along(0));
      measure(app, screen, seconds, [&](double t) { app.move(along(t)); });
      app.release(along(seconds));
    };
    auto goWhenThere = [&](const std::string& className) {
      double took = guide.waitFor(className);
      std::this_thread::sleep_for(std::chrono::duration<double>(took + 0.5));
      guide.wait(0.5);
      go(className);
      std::this_thread::sleep_for(1s);
      guide.wait(1);
    };
    goWhenThere("actios5_139");
    goWhenThere("actios64_201");
    goWhenThere("c_a__611");
    rub("scratch card, a finger rubbing", engine::Rect::of(300, 230, 420, 260));
    guide.wait(seconds);
    // The a written along its strokes, its bowl and then its stem, about one stage unit a
    // millisecond, again and again and never lifted, so that it is not judged and stays covered:
    // the first time over uncovers the letter, the next ones go over it again a little to one side.
    std::vector<engine::Point> letter;
    for (const auto& stroke : games::scratch_art::guideStrokes(games::kScratchMembers[0].item)) {
      for (engine::Point p : stroke) letter.push_back({p.x + games::scratch_art::kClipAt.x, p.y + games::scratch_art::kClipAt.y});
    }
    const double letterLength = pathLength(letter);
    auto writing = [&](double t) {
      double aside = 8 * std::sin(int(t * 1000 / letterLength) * 1.7);
      engine::Point p = pointAlong(letter, std::fmod(t * 1000, letterLength));
      return engine::Point{p.x + aside, p.y - aside};
    };
    app.press(writing(0));
    measure(app, "scratch card, a finger tracing the letter a", seconds, [&](double t) { app.move(writing(t)); });
    app.release(writing(seconds));
    guide.wait(seconds);
    goWhenThere("actios5_139");
    goWhenThere("actios67_2389");
    goWhenThere("actiosc1_1213");
    rub("colouring page, a finger colouring", engine::Rect::of(520, 300, 260, 250));
    // Then a tap on each region in turn, a frame apart where the pointer keeps up.
    std::vector<engine::Point> regions;
    while (auto p = guide.tap("PaintRegion", int(regions.size()) + 1)) regions.push_back(*p);
    int filled = 0;
    measure(app, "colouring page, a region filled each frame", seconds, [&](double t) {
      if (t * engine::kFramesPerSecond >= filled) app.tap(regions[size_t(filled++) % regions.size()]);
    });
    guide.wait(seconds);
    goWhenThere("actios5_139");
    goWhenThere("actios68_1835");
    goWhenThere("actiosg1_1683");
    goWhenThere("az1_1712");
    std::vector<engine::Point> dots = guide.dotsOf("Dots_star");
    if (dots.empty()) {
      std::cerr << "sprout_window_bench: no dots on " << guide.scene() << '\n';
      return 1;
    }
    // Each line dragged over 0.6 s, lifted on its dot, and 0.3 s for it to draw; round and round.
    constexpr double kDrag = 0.6, kLine = 0.9;
    int pressed = -1, lifted = -1;
    measure(app, "connect-the-dots, a finger joining dots", seconds, [&](double t) {
      int now = int(t / kLine);
      engine::Point from = dots[size_t(now) % dots.size()], to = dots[size_t(now + 1) % dots.size()];
      if (now != pressed) app.press(from), pressed = now;
      double along = std::fmod(t, kLine) / kDrag;
      if (along < 1) {
        app.move({from.x + (to.x - from.x) * along, from.y + (to.y - from.y) * along});
      } else if (now != lifted) {
        app.release(to);
        lifted = now;
      }
    });
    // The finger the dots left down comes up before the way home is tapped.
    if (lifted != pressed) app.release(dots[size_t(pressed + 1) % dots.size()]);
    // A letter lesson to its end, its new sticker flying to the book: measured over the flight.
    goWhenThere("actios5_139");
    goWhenThere("actios62_199");
    std::this_thread::sleep_for(4s);
    guide.wait(4);
    go(kEarnedButton);
    const double flies = guide.waitFor("StickerFlight");
    std::this_thread::sleep_for(std::chrono::duration<double>(flies));
    measure(app, "a new sticker flying to the book", stickers::StickerFlight::kFrames * kFrame, idle);
    guide.wait(stickers::StickerFlight::kFrames * kFrame + 1);
    std::this_thread::sleep_for(1s);
    // The book with every sticker earned, opened and a page turned each second.
    goWhenThere("actios5_139");
    goWhenThere("StickerBook");
    const char* pages[] = {"StickerPageNumbers", "StickerPageColoursShapes", "StickerPageGames", "StickerBook"};
    std::vector<engine::Point> tabs;
    for (const char* tab : pages) {
      auto p = guide.tap(tab);
      if (!p) {
        std::cerr << "sprout_window_bench: no " << tab << " on " << guide.scene() << '\n';
        return 1;
      }
      tabs.push_back(*p);
      guide.wait(0.5);
    }
    int turned = 0;
    measure(app, "sticker book, all earned, a page a second", seconds, [&](double t) {
      if (t >= turned) app.tap(tabs[size_t(turned++) % tabs.size()]);
    });
    peak = peakMegabytes(app.pid());
    session = since(entered);
  }

  const size_t copies = copySeconds.size();
  const double yardstick = median(std::move(copySeconds)) * 1e3;
  std::printf("yardstick: one 1280x720 ARGB frame-buffer copy, in cache: %.3f ms (median of %zu, %d after each screen)\n",
              yardstick, copies, kCopiesAfterEachScreen);
  const size_t coldCopies = coldCopySeconds.size();
  const double cold = median(std::move(coldCopySeconds)) * 1e3;
  std::printf("the same copy after a frame's sleep, its memory gone cold: %.3f ms, %.1f copies (median of %zu)\n\n",
              cold, cold / yardstick, coldCopies);
  std::printf("%-42s %13s %9s %12s %9s %12s\n", "screen", "app ms/frame", "x copies", "main thread", "x copies",
              "X server ms");
  for (const auto& f : figures) {
    std::printf("%-42s %13.3f %9.2f %12.3f %9.2f %12.3f\n", f.screen.c_str(), f.appMs, f.appMs / yardstick, f.mainMs,
                f.mainMs / yardstick, f.serverMs);
  }

  std::printf("\npeak memory of the window: %.1f MB (over its %.0f s on the screens above)\n", peak, session);
  if (!launches.empty()) {
    std::printf("exec to first frame on screen: %.3f s (median of %zu, fastest %.3f s)\n", median(launches),
                launches.size(), *std::min_element(launches.begin(), launches.end()));
  }
  XCloseDisplay(x);
  std::error_code ec;
  std::filesystem::remove_all(dataHome(), ec);
  return 0;
}
