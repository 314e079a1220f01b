// The monkey: a seeded random stream of touches, drags, keys and jumps driving the headless
// driver, as a child hammering on the app would. Its targets come from the driver's own `tree`
// (whatever stands visible on the stage now), and its jumps from probing the scenes the root
// has, so new screens are covered as they arrive.
//
//   monkey --sprout PATH [--seed N] [--events N] [--out DIR] [--keep-open]
//          [--memory-every N] [--warm-up N --most-growth KB]
//
// Any crash, hang, sanitizer report, `fail` line or `error` line fails the run: it prints the
// seed and writes the script that reproduces it (`sprout --headless --seed N --script FILE`).
// The app quitting (the exit panel's yes) is no failure: the monkey starts it again.
//
// With --keep-open it never presses where the exit panel's yes button stands, so that one run
// of the app takes every event; --memory-every prints that run's resident memory every N
// events, taken on the home screen. --most-growth (which keeps it open) fails the run when the
// resident memory after all the events exceeds what it was after the first --warm-up events by
// more than KB kilobytes.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr double kStageWidth = 1280, kStageHeight = 720;
// Under the sanitizers one answer may take a while; no answer at all in this long is a hang.
constexpr int kAnswerTimeoutMs = 60'000;

struct Failure {
  std::string why;
};

// One run of the headless driver, fed through a pipe; its standard error goes to a file, where
// the sanitizers write.
class Driver {
 public:
  Driver(const std::string& sprout, uint64_t seed, const fs::path& errors) : errors_(errors) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) throw Failure{"cannot make a pipe"};
    pid_ = fork();
    if (pid_ < 0) throw Failure{"cannot start " + sprout};
    if (pid_ == 0) {
      int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(in[0], 0);
      dup2(out[1], 1);
      if (err >= 0) dup2(err, 2);
      for (int fd : {in[0], in[1], out[0], out[1]}) close(fd);
      std::string seedText = std::to_string(seed);
      execl(sprout.c_str(), sprout.c_str(), "--headless", "--seed", seedText.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = in[1];
    from_ = out[0];
  }

  ~Driver() {
    if (to_ >= 0) close(to_);
    if (from_ >= 0) close(from_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  const std::vector<std::string>& script() const { return script_; }
  bool quit() const { return quit_; }

  // The driver's resident memory in kilobytes, as the kernel counts it.
  long residentKb() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
    }
    throw Failure{"cannot read the driver's resident memory"};
  }

  // Sends the commands, then `state`, and returns the lines printed up to its answer. A `fail`
  // or `error` line, or the driver ending, is a failure; `quit` ends the run early.
  std::vector<std::string> send(const std::vector<std::string>& commands) {
    std::string text;
    for (const auto& c : commands) {
      script_.push_back(c);
      text += c + '\n';
    }
    text += "state\n";
    if (!writeAll(text)) return finish();
    std::vector<std::string> lines;
    for (;;) {
      std::optional<std::string> line = readLine();
      if (!line) {
        if (quit_) return lines;
        finish();
        throw Failure{"the driver ended without answering"};
      }
      if (line->starts_with("fail ") || line->starts_with("error ")) throw Failure{*line};
      if (*line == "quit") quit_ = true;
      if (line->starts_with("state ")) return lines;
      lines.push_back(std::move(*line));
    }
  }

  // Ends the input and waits for the driver to exit 0 with nothing on its diagnostic stream
  // but what the app itself writes there.
  std::vector<std::string> finish() {
    if (to_ >= 0) close(to_);
    to_ = -1;
    while (readLine()) {
    }
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    std::ifstream err(errors_);
    std::string report, line;
    while (std::getline(err, line)) {
      if (line.find("Sanitizer") != std::string::npos || line.find("runtime error:") != std::string::npos) {
        report += line + '\n';
      }
    }
    if (!report.empty()) throw Failure{"sanitizer report (see " + errors_.string() + "):\n" + report};
    if (WIFSIGNALED(status)) throw Failure{"the driver died of signal " + std::to_string(WTERMSIG(status))};
    if (WEXITSTATUS(status) != 0) throw Failure{"the driver exited with status " + std::to_string(WEXITSTATUS(status))};
    return {};
  }

 private:
  bool writeAll(const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
      ssize_t n = write(to_, text.data() + done, text.size() - done);
      if (n <= 0) return false;
      done += size_t(n);
    }
    return true;
  }

  std::optional<std::string> readLine() {
    for (;;) {
      if (size_t nl = buffer_.find('\n'); nl != std::string::npos) {
        std::string line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return line;
      }
      pollfd p{from_, POLLIN, 0};
      int ready = poll(&p, 1, kAnswerTimeoutMs);
      if (ready == 0) throw Failure{"hang: no answer in " + std::to_string(kAnswerTimeoutMs / 1000) + " s"};
      char chunk[65536];
      ssize_t n = read(from_, chunk, sizeof chunk);
      if (n <= 0) return std::nullopt;
      buffer_.append(chunk, size_t(n));
    }
  }

  fs::path errors_;
  pid_t pid_ = -1;
  int to_ = -1, from_ = -1;
  std::string buffer_;
  std::vector<std::string> script_;
  bool quit_ = false;
};

// A touchable thing on the stage now: its path and the part of its box on the stage.
struct Target {
  std::string path;
  double left, top, right, bottom;
};

// The visible objects of a `tree` answer whose box reaches onto the stage. An object is visible
// when it and every ancestor is.
std::vector<Target> targetsOf(const std::vector<std::string>& lines) {
  std::vector<Target> targets;
  std::vector<bool> shown;  // by depth: whether the object at that depth and its ancestors are
  for (const auto& line : lines) {
    if (!line.starts_with("tree ")) continue;
    json j = json::parse(line.substr(5));
    size_t depth = j.at("depth").get<size_t>();
    shown.resize(depth + 1);
    shown[depth] = j.at("visible").get<bool>() && j.at("alpha").get<double>() > 0 && (depth == 0 || shown[depth - 1]);
    const auto& b = j.at("stageBounds");
    if (!shown[depth] || depth == 0 || b.is_null()) continue;
    Target t{j.at("path").get<std::string>(), std::max(0.0, b[0].get<double>()), std::max(0.0, b[1].get<double>()),
             std::min(kStageWidth, b[2].get<double>()), std::min(kStageHeight, b[3].get<double>())};
    if (t.right > t.left && t.bottom > t.top) targets.push_back(t);
  }
  return targets;
}

struct Scene {
  int number;
  int length;
};

// The root's scenes and their lengths: `jump S 1` then `get` for S = 1, 2, ... until the driver
// refuses the scene number.
std::vector<Scene> probeScenes(const std::string& sprout, const fs::path& errors) {
  Driver probe(sprout, 1, errors);
  std::vector<Scene> scenes;
  for (int s = 1;; ++s) {
    std::vector<std::string> lines;
    try {
      lines = probe.send({"jump " + std::to_string(s) + " 1", "get"});
    } catch (const Failure& f) {
      if (f.why.find("no scene") != std::string::npos) break;
      throw;
    }
    for (const auto& line : lines) {
      if (line.starts_with("get ")) scenes.push_back({s, json::parse(line.substr(4)).at("totalFrames").get<int>()});
    }
  }
  if (scenes.empty()) throw Failure{"the probe found no scenes"};
  return scenes;
}

std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

std::string at(double x, double y) { return number(x) + " " + number(y); }

// What the monkey watches of the app's memory, and whether it keeps one run of the app open.
struct MemoryWatch {
  bool keepOpen = false;
  long every = 0;          // print the resident memory every so many events; 0: never
  long warmUp = 0;         // events before the resident memory is first taken
  long mostGrowthKb = -1;  // fail when it grows more than this after the warm-up; -1: no limit
};

class Monkey {
 public:
  Monkey(std::string sprout, uint64_t seed, fs::path out, std::vector<Scene> scenes, MemoryWatch memory)
      : sprout_(std::move(sprout)),
        seed_(seed),
        out_(std::move(out)),
        scenes_(std::move(scenes)),
        memory_(memory),
        dice_(seed) {}

  // Returns the number of events sent.
  long run(long events) {
    long sent = 0;
    while (sent < events) {
      if (runs_ > 0 && memory_.mostGrowthKb >= 0)
        throw Failure{"the app quit, so its memory cannot be followed"};
      driver_.emplace(sprout_, seed_, errorsFile());
      if (memory_.keepOpen) keepClear_ = boxOf("ExitClipe/button_yes");
      refresh();
      while (sent < events && !driver_->quit()) {
        std::vector<std::string> burst = nextEvent();
        long before = sent;
        sent += long(burst.size());
        std::vector<std::string> lines = driver_->send(burst);
        if (driver_->quit()) break;
        watchMemory(before, sent, sent >= events);
        if (++sinceTree_ >= 4 || burst.front().starts_with("jump") || burst.front().starts_with("key")) refresh();
      }
      ++runs_;
      driver_->finish();
      driver_.reset();
    }
    return sent;
  }

  int runs() const { return runs_; }
  fs::path errorsFile() const { return out_ / ("monkey-" + std::to_string(seed_) + ".stderr"); }
  std::vector<std::string> script() const { return driver_ ? driver_->script() : std::vector<std::string>{}; }

 private:
  double roll() { return std::uniform_real_distribution<double>(0, 1)(dice_); }
  int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(dice_); }
  double along(double low, double high) { return low + (high - low) * roll(); }

  void refresh() {
    targets_ = targetsOf(driver_->send({"tree"}));
    sinceTree_ = 0;
  }

  // Where the object at PATH stands on the stage, shown or not, once the app has ticked.
  Target boxOf(const std::string& path) {
    for (const auto& line : driver_->send({"tick", "tree " + path})) {
      if (!line.starts_with("tree ")) continue;
      json b = json::parse(line.substr(5)).at("stageBounds");
      if (b.is_null()) break;
      return {path, b[0].get<double>(), b[1].get<double>(), b[2].get<double>(), b[3].get<double>()};
    }
    throw Failure{path + " stands nowhere on the stage"};
  }

  // After the events up to `sent` (from `before`): the resident memory, when a mark is passed.
  void watchMemory(long before, long sent, bool last) {
    auto passed = [&](long mark) { return mark > 0 && before < mark && sent >= mark; };
    bool report = memory_.every > 0 && sent / memory_.every > before / memory_.every;
    bool warmed = memory_.mostGrowthKb >= 0 && passed(std::max(memory_.warmUp, 1L));
    bool judge = memory_.mostGrowthKb >= 0 && last;
    if (!report && !warmed && !judge) return;
    json caches;
    long kb = residentAtHome(caches);
    if (report) {
      auto mb = [](const json& bytes) { return bytes.get<double>() / (1 << 20); };
      std::cout << "monkey: seed " << seed_ << ": " << sent << " events: resident " << std::fixed
                << std::setprecision(1) << kb / 1024.0 << " MB; pictures read " << caches["picturesRead"]
                << ", rasters " << mb(caches["rasters"]["bytes"]) << " MB (" << caches["rasters"]["evictions"]
                << " let go), masks " << mb(caches["masks"]["bytes"]) << " MB ("
                << caches["masks"]["evictions"] << " let go)" << std::endl;
    }
    if (warmed) warmKb_ = kb;
    if (judge && warmKb_ && kb - *warmKb_ > memory_.mostGrowthKb) {
      throw Failure{"resident memory grew by " + std::to_string(kb - *warmKb_) + " KB after the warm-up of " +
                    std::to_string(memory_.warmUp) + " events, more than " +
                    std::to_string(memory_.mostGrowthKb) + " KB"};
    }
  }

  // The driver's resident memory with the home screen showing, taken there each time: what a
  // screen holds while it shows (the colouring page's and the scratch card's bitmaps, a
  // megabyte or two each) comes and goes with it. `caches` gets what `stats` says then.
  long residentAtHome(json& caches) {
    for (const auto& line : driver_->send({"jump 3 2", "tick", "stats"})) {
      if (line.starts_with("stats ")) caches = json::parse(line.substr(6));
    }
    refresh();
    return driver_->residentKb();
  }

  // A point on a visible object, or anywhere on the stage when there is none.
  std::pair<double, double> somewhere(bool onTarget) {
    if (onTarget && !targets_.empty()) {
      const Target& t = targets_[size_t(between(0, int(targets_.size()) - 1))];
      return {along(t.left, t.right), along(t.top, t.bottom)};
    }
    return {along(0, kStageWidth), along(0, kStageHeight)};
  }

  // Where a finger goes down: anywhere it may, outside what the monkey keeps clear of.
  std::pair<double, double> pressPoint(bool onTarget) {
    for (int tries = 0;; ++tries) {
      auto [x, y] = somewhere(onTarget && tries < 8);
      if (!keepClear_ || x < keepClear_->left || x > keepClear_->right || y < keepClear_->top ||
          y > keepClear_->bottom) {
        return {x, y};
      }
    }
  }

  std::vector<std::string> nextEvent() {
    double r = roll();
    if (r < 0.35) {  // a tap on something that shows
      auto [x, y] = pressPoint(true);
      return {"press " + at(x, y), "release " + at(x, y)};
    }
    if (r < 0.45) {  // a touch anywhere that may wander before it lifts
      auto [x, y] = pressPoint(false);
      std::vector<std::string> touch{"press " + at(x, y)};
      for (int i = between(0, 3); i > 0; --i) touch.push_back("move " + at(x += along(-80, 80), y += along(-80, 80)));
      touch.push_back("release " + at(x, y));
      return touch;
    }
    if (r < 0.55) {  // a drag of something that shows to anywhere
      auto [x, y] = pressPoint(true);
      auto [toX, toY] = somewhere(false);
      std::vector<std::string> drag{"press " + at(x, y)};
      int steps = between(2, 8);
      for (int i = 1; i <= steps; ++i) {
        drag.push_back("move " + at(x + (toX - x) * i / steps, y + (toY - y) * i / steps));
      }
      drag.push_back("release " + at(toX, toY));
      return drag;
    }
    if (r < 0.58) return {"key back"};
    if (r < 0.60) return {"key menu"};
    if (r < 0.63) {
      const Scene& s = scenes_[size_t(between(0, int(scenes_.size()) - 1))];
      return {"jump " + std::to_string(s.number) + " " + std::to_string(between(1, s.length))};
    }
    return {"tick " + std::to_string(between(1, 12))};
  }

  std::string sprout_;
  uint64_t seed_;
  fs::path out_;
  std::vector<Scene> scenes_;
  MemoryWatch memory_;
  std::mt19937_64 dice_;
  std::optional<Driver> driver_;
  std::vector<Target> targets_;
  std::optional<Target> keepClear_;  // no press lands here: the exit panel's yes, with --keep-open
  std::optional<long> warmKb_;
  int sinceTree_ = 0;
  int runs_ = 0;
};

bool parseCount(const char* text, long& value) {
  std::string_view s = text;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc() && end == s.data() + s.size() && value >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string sprout;
  long seed = 1, events = 5000;
  fs::path out = fs::temp_directory_path();
  MemoryWatch memory;
  bool usage = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view option = argv[i];
    if (option == "--keep-open") {
      memory.keepOpen = true;
      continue;
    }
    const char* value = i + 1 < argc ? argv[++i] : nullptr;
    if (!value) usage = true;
    else if (option == "--sprout") sprout = value;
    else if (option == "--seed") usage |= !parseCount(value, seed);
    else if (option == "--events") usage |= !parseCount(value, events);
    else if (option == "--out") out = value;
    else if (option == "--memory-every") usage |= !parseCount(value, memory.every);
    else if (option == "--warm-up") usage |= !parseCount(value, memory.warmUp);
    else if (option == "--most-growth") usage |= !parseCount(value, memory.mostGrowthKb);
    else usage = true;
  }
  if (memory.mostGrowthKb >= 0) memory.keepOpen = true;
  if (sprout.empty() || usage || (memory.mostGrowthKb >= 0 && memory.warmUp >= events)) {
    std::cerr
        << "usage: monkey --sprout PATH [--seed N] [--events N] [--out DIR] [--keep-open]\n"
           "              [--memory-every N] [--warm-up N --most-growth KB]   (warm-up below the events)\n";
    return 2;
  }
  signal(SIGPIPE, SIG_IGN);
  fs::create_directories(out);
  auto started = std::chrono::steady_clock::now();
  std::optional<Monkey> monkey;
  try {
    monkey.emplace(sprout, uint64_t(seed), out,
                   probeScenes(sprout, out / ("monkey-" + std::to_string(seed) + ".probe.stderr")), memory);
    fs::remove(out / ("monkey-" + std::to_string(seed) + ".script"));
    long sent = monkey->run(events);
    fs::remove(monkey->errorsFile());
    fs::remove(out / ("monkey-" + std::to_string(seed) + ".probe.stderr"));
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "monkey: seed " << seed << ": " << sent << " events in " << monkey->runs() << " runs of the app, "
              << std::fixed << std::setprecision(1) << seconds << " s, no failure\n";
    return 0;
  } catch (const Failure& f) {
    std::cout << "monkey: seed " << seed << " FAILED: " << f.why << '\n';
    if (!monkey) return 1;
    fs::path script = out / ("monkey-" + std::to_string(seed) + ".script");
    std::ofstream file(script);
    file << "# monkey seed " << seed << ": " << f.why.substr(0, f.why.find('\n')) << '\n';
    for (const auto& line : monkey->script()) file << line << '\n';
    file.close();
    std::cout << "  reproduce: " << sprout << " --headless --seed " << seed << " --script " << script.string()
              << '\n'
              << "  or the whole run:";
    for (int i = 0; i < argc; ++i) std::cout << ' ' << argv[i];
    std::cout << '\n'
              << "  its diagnostic stream: " << monkey->errorsFile().string() << '\n'
              << "  the script's last lines:\n";
    std::vector<std::string> lines = monkey->script();
    for (size_t i = lines.size() > 12 ? lines.size() - 12 : 0; i < lines.size(); ++i) std::cout << "    " << lines[i] << '\n';
    return 1;
  }
}
