/*
 * Runs the app without a window, under a line-based script. runDriver strips comments and blank
 * lines and hands each remaining line to Driver::run, which splits it into words and executes it
 * against one Session; app time moves on when a command ticks the runtime. Answers are JSON lines
 * on the same stream as the runtime's event log, so the two interleave in the order they happen.
 * Bad input of any kind is thrown as a CommandError, which runDriver turns into a numbered error
 * line and an exit status of 2.
 */
#include "host/headless/driver.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/art_library.h"
#include "engine/movie_clip.h"
#include "engine/text_field.h"
#include "engine/text_markup.h"
#include "host/curl_transport.h"
#include "host/headless/demo_road.h"
#include "host/session.h"
#include "shell/root_timeline.h"
#include "shell/simulated_ads.h"
#include "app/scenes.h"

namespace host {

namespace {

using engine::DisplayObject;
using nlohmann::json;

// Flushes after each line, so a reader on a pipe sees events as they happen. The stream is
// borrowed and must outlive the log.
class LineLog : public engine::EventLog {
 public:
  explicit LineLog(std::ostream& out) : out_(out) {}
  void write(std::string_view line) override { out_ << line << '\n' << std::flush; }

 private:
  std::ostream& out_;
};

// Quitting and opening addresses are the runtime's own lines; the driver only notices them.
// Fetches are real, through libcurl on a worker thread.
class HeadlessPlatform : public engine::Platform {
 public:
  void openUrl(const std::string&) override {}
  void quit() override {}
  engine::Transport* transport() override { return &network_; }

 private:
  CurlTransport network_;
};

// Thrown by the parsers and commands below and caught in runDriver, which knows the line number.
// It is not a std::exception, so a handler for those will not catch it.
struct CommandError {
  std::string why;
};

// The upper bound for `tick` in ticks and for `wait` in milliseconds; 10,000,000 ms is a little
// under three hours of app time.
constexpr long kMostTicks = 10'000'000;
constexpr long kMostDragSteps = 100'000;
constexpr size_t kMostQuoted = 80;

// A token as an error line shows it, so that whatever a script holds, the error stays one
// readable line.
std::string excerpt(std::string_view token) { return engine::quotedExcerpt(token, kMostQuoted); }

// A whole decimal number: digits only, with an optional leading minus.
long wholeNumber(std::string_view s) {
  // from_chars takes no leading space or plus sign and stops at the first character that does not
  // fit, so the end must be checked too: `12x` parses as 12 but is refused.
  long v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec == std::errc::result_out_of_range) throw CommandError{"number " + excerpt(s) + " is out of range"};
  if (ec != std::errc() || end != s.data() + s.size()) throw CommandError{"bad number " + excerpt(s)};
  return v;
}

// A count of ticks or steps, from 0 (or `least`) to `most`.
long count(std::string_view s, long least, long most, std::string_view what) {
  // On overflow from_chars leaves v at 0 but still moves past the digits. The error code is
  // therefore tested along with v, so that a huge count is called too large and not malformed. For
  // `tick`, `12000000` is above the limit, while `12x` is a bad number.
  long v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  bool digits = ec != std::errc::invalid_argument && end == s.data() + s.size();
  if (digits && (ec == std::errc::result_out_of_range || v > most)) {
    throw CommandError{std::string(what) + " " + excerpt(s) + " is above " + std::to_string(most)};
  }
  if (ec != std::errc() || end != s.data() + s.size()) throw CommandError{"bad number " + excerpt(s)};
  if (v < least) throw CommandError{std::string(what) + " " + excerpt(s) + " is below " + std::to_string(least)};
  return v;
}

// A stage coordinate in plain decimal: an optional minus, digits, and an optional fraction.
// No exponents, no hexadecimal, no infinities.
double coordinate(std::string_view s) {
  // The sign is taken off for the check of the form; the conversion below reads the whole token.
  std::string_view body = s.substr(!s.empty() && s[0] == '-' ? 1 : 0);
  size_t point = body.find('.');
  std::string_view whole = body.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? std::string_view() : body.substr(point + 1);
  auto allDigits = [](std::string_view d) {
    return std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  // from_chars alone would accept `1e3`, `inf` and `nan`, so the form is checked first. `.5` and
  // `-3.25` pass; an empty token, `-` and `5.` do not.
  bool plain = allDigits(whole) && allDigits(fraction) && (!whole.empty() || !fraction.empty()) &&
               (point == std::string_view::npos || !fraction.empty());
  double v = 0;
  if (plain) {
    // Digits of the right form can still be too large for a double, and then end in the same
    // error.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec == std::errc() && end == s.data() + s.size() && std::isfinite(v)) return v;
  }
  throw CommandError{"bad number " + excerpt(s)};
}

// How long `net settle` waits, in real time, for the requests in flight to end.
constexpr std::chrono::milliseconds kNetSettleLimit{10'000};

// Three decimals keep floating-point noise out of the answers: 0.1 + 0.2 prints as 0.3.
double rounded(double v) { return std::round(v * 1000) / 1000; }

// The fields shared by `get` and `tree`. An object that is not a movie clip answers as a stopped
// clip of one frame, so the same keys are there for every object. The object's own fields come
// last and can add to these or replace them.
json describe(const DisplayObject& o) {
  json j;
  j["name"] = o.name();
  j["class"] = o.className();
  auto* clip = dynamic_cast<const engine::MovieClip*>(&o);
  j["frame"] = clip ? clip->currentFrame() : 1;
  j["label"] = clip ? clip->currentFrameLabel() : "";
  j["totalFrames"] = clip ? clip->totalFrames() : 1;
  j["playing"] = clip ? clip->playing() : false;
  j["visible"] = o.visible();
  j["x"] = rounded(o.x());
  j["y"] = rounded(o.y());
  j["width"] = rounded(o.width());
  j["height"] = rounded(o.height());
  j["scaleX"] = rounded(o.scaleX());
  j["scaleY"] = rounded(o.scaleY());
  j["alpha"] = rounded(o.alpha());
  if (auto* field = dynamic_cast<const engine::TextField*>(&o)) j["text"] = field->text();
  o.describeFields(j);
  return j;
}

// `name`, `@Class` or `@Class:K` among one container's children.
DisplayObject* matchChild(const engine::Container& parent, std::string_view segment) {
  // Without an `@` the segment is a name, and the container does the lookup itself.
  if (segment.empty() || segment[0] != '@') return parent.findChild(segment);
  std::string_view cls = segment.substr(1);
  int wanted = 1;
  if (auto colon = cls.find(':'); colon != std::string_view::npos) {
    std::string_view k = cls.substr(colon + 1);
    auto [end, ec] = std::from_chars(k.data(), k.data() + k.size(), wanted);
    // A bad position such as `@Card:0` or `@Card:x` matches nothing, so the caller reports a path
    // that finds nothing.
    if (ec != std::errc() || end != k.data() + k.size() || wanted < 1) return nullptr;
    cls = cls.substr(0, colon);
  }
  for (const auto& c : parent.children()) {
    // Counts down on a class match alone. For `@Card:3` the first two cards bring wanted to 1 and
    // the third brings it to 0.
    if (c->className() == cls && --wanted == 0) return c.get();
  }
  return nullptr;
}

// Tries a container's own children first, then searches each child container to its full depth
// before the next one. The K of `@Class:K` counts within a single container, not across the tree,
// so `//@Card:2` needs a container holding two cards directly.
DisplayObject* findAnywhere(const engine::Container& from, std::string_view segment) {
  if (DisplayObject* direct = matchChild(from, segment)) return direct;
  for (const auto& c : from.children()) {
    if (auto* sub = dynamic_cast<const engine::Container*>(c.get())) {
      if (DisplayObject* found = findAnywhere(*sub, segment)) return found;
    }
  }
  return nullptr;
}

// The segments of a path; an empty one (`/`, `a//b`, a trailing `/`) names nothing.
std::vector<std::string_view> splitPath(std::string_view path, std::string_view whole) {
  // The parts are views into the path, so its text must outlive them. `whole` is the path as typed
  // and serves the error message.
  std::vector<std::string_view> parts;
  size_t start = 0;
  // The `<=` gives a trailing slash one more round: for `a/` the start reaches 2, the size, and
  // the empty last segment is refused. For `a` it jumps from 0 to 2, past the size, and the loop
  // ends.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    if (slash == start) throw CommandError{"path " + excerpt(whole) + " has an empty segment"};
    parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

// The segment that names the object among its siblings: its name when that is unique there.
std::string segmentOf(const DisplayObject& o) {
  // The object must have a parent; pathOf stops before it reaches the root.
  const engine::Container* parent = o.parent();
  int sameName = 0, sameClassBefore = 0;
  bool seen = false;
  for (const auto& c : parent->children()) {
    // Marked before the class count below, so the object does not count itself. The third card has
    // two before it and becomes `@Card:3`, the same numbering matchChild reads.
    if (c.get() == &o) seen = true;
    if (!o.name().empty() && c->name() == o.name()) ++sameName;
    if (!seen && c->className() == o.className()) ++sameClassBefore;
  }
  if (!o.name().empty() && sameName == 1) return o.name();
  return "@" + o.className() + ":" + std::to_string(sameClassBefore + 1);
}

// Holds one session for the whole script, so each command acts on the state the earlier ones left.
class Driver {
 public:
  Driver(const Options& options, std::ostream& out)
      : log_(out), session_(options, log_, platform_), out_(out), progressAcks_(options.progressAcks) {}

  // With --progress-acks, the records the store has committed since the last look, each once it
  // is on the disk; at the end, after waiting for what is still queued.
  void acknowledgeCommits(bool atEnd) {
    // Does nothing without the option or without a store. A commit with no positive row number is
    // printed without one.
    store::ProgressDb* store = session_.progressStore();
    if (!progressAcks_ || !store) return;
    if (atEnd) store->flush(store::ProgressDb::kQuitWait);
    for (const store::Committed& done : store->takeCommitted()) {
      out_ << "progress committed ";
      if (done.row > 0) out_ << done.row << ' ';
      out_ << done.what << '\n';
    }
    out_ << std::flush;
  }

  // Returns false once the app has quit.
  bool run(const std::string& line) {
    // Any run of white space separates words, and there is no quoting. The caller skips blank
    // lines, so there is a command word. A command that throws skips the acknowledgement.
    std::istringstream words(line);
    std::string command;
    words >> command;
    std::vector<std::string> args;
    for (std::string w; words >> w;) args.push_back(w);
    execute(command, args);
    acknowledgeCommits(false);
    return !session_.runtime().quitRequested();
  }

 private:
  engine::Runtime& rt() { return session_.runtime(); }
  shell::RootTimeline& root() { return session_.root(); }

  static void arity(const std::vector<std::string>& args, size_t least, size_t most) {
    if (args.size() < least || args.size() > most) throw CommandError{"wrong number of arguments"};
  }

  // Walks down from the root, one segment a level. With a leading `//` the first segment is looked
  // for anywhere and the rest must be direct children of what was found. A segment below something
  // that is not a container finds nothing.
  DisplayObject& resolve(const std::string& path) {
    bool anywhere = path.rfind("//", 0) == 0;
    auto parts = splitPath(anywhere ? std::string_view(path).substr(2) : std::string_view(path), path);
    DisplayObject* at = &root();
    for (size_t i = 0; i < parts.size(); ++i) {
      auto* container = dynamic_cast<engine::Container*>(at);
      DisplayObject* next = nullptr;
      if (container) next = (anywhere && i == 0) ? findAnywhere(*container, parts[i]) : matchChild(*container, parts[i]);
      if (!next) throw CommandError{"path " + excerpt(path) + " finds nothing"};
      at = next;
    }
    return *at;
  }

  // Built from the object upwards, each step putting its segment in front. The root's own path is
  // empty.
  std::string pathOf(const DisplayObject& o) {
    std::string path;
    for (const DisplayObject* p = &o; p && p != &root(); p = p->parent()) {
      path = segmentOf(*p) + (path.empty() ? "" : "/" + path);
    }
    return path;
  }

  // A point where the pointer lands on the object itself (or something inside it).
  engine::Point tapPoint(DisplayObject& target, const std::string& path) {
    // Stage coordinates, cut to the stage so that no point outside it is tried.
    engine::Rect box = target.boundsIn(nullptr);
    box.left = std::max(box.left, 0.0);
    box.top = std::max(box.top, 0.0);
    box.right = std::min(box.right, engine::kStageWidth);
    box.bottom = std::min(box.bottom, engine::kStageHeight);
    auto lands = [&](engine::Point p) {
      // The hit may be a descendant of the target, so the walk goes up through its parents.
      // Another object lying on top leads elsewhere and fails.
      DisplayObject* hit = session_.stage().targetAt(p);
      for (DisplayObject* o = hit; o; o = o->parent()) {
        if (o == &target) return true;
      }
      // An object that takes no pointer input is never the hit itself; its parent is. Such a
      // target counts as touched when the parent is hit at a point inside the target.
      return !target.interactive() && hit == target.parent() && target.hitTestPoint(p);
    };
    if (!box.empty()) {
      engine::Point centre{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
      if (lands(centre)) return centre;
      // The centre may be hollow or covered, so a coarse grid is tried and then a finer one, edges
      // included: 9 by 9 points, then 33 by 33. On a box 80 wide the columns are 10 apart, then
      // 2.5. The scan order is fixed, so the same scene gives the same point.
      for (int steps : {8, 32}) {
        for (int iy = 0; iy <= steps; ++iy) {
          for (int ix = 0; ix <= steps; ++ix) {
            engine::Point p{box.left + box.width() * ix / steps, box.top + box.height() * iy / steps};
            if (lands(p)) return p;
          }
        }
      }
    }
    throw CommandError{excerpt(path) + " cannot be touched: nothing of it is the topmost hit"};
  }

  void ticks(long n) {
    // Stops as soon as the app asks to quit, so a large count does not run on past the end.
    for (long i = 0; i < n && !rt().quitRequested(); ++i) rt().tick();
  }

  // Each command checks its arguments before it acts, so a malformed line throws with the app
  // untouched. Answers are flushed at the end for a reader waiting on them.
  void execute(const std::string& c, const std::vector<std::string>& a) {
    auto& stage = session_.stage();
    if (c == "tick") {
      arity(a, 0, 1);
      ticks(a.empty() ? 1 : count(a[0], 0, kMostTicks, "tick count"));
    } else if (c == "wait") {
      arity(a, 1, 1);
      long ms = count(a[0], 0, kMostTicks, "wait");
      // Rounds up to whole ticks, so at least the time asked for passes. At 30 frames a second,
      // for instance, 950 ms is 28.5 frames and gives 29 ticks; 0 ms gives none.
      ticks((ms * engine::kFramesPerSecond + 999) / 1000);
    } else if (c == "press" || c == "move" || c == "release") {
      arity(a, 2, 2);
      engine::Point p{coordinate(a[0]), coordinate(a[1])};
      if (c == "press") stage.pointerDown(p);
      if (c == "move") stage.pointerMove(p);
      if (c == "release") stage.pointerUp(p);
    } else if (c == "tap") {
      arity(a, 1, 1);
      engine::Point p = tapPoint(resolve(a[0]), a[0]);
      stage.pointerDown(p);
      // The press alone may make the app quit, and then no release is sent.
      if (!rt().quitRequested()) stage.pointerUp(p);
    } else if (c == "drag") {
      arity(a, 3, 4);
      engine::Point to{coordinate(a[1]), coordinate(a[2])};
      // Ten moves unless the script says otherwise. At least one is required, which also keeps the
      // division below from being by zero.
      long steps = a.size() == 4 ? count(a[3], 1, kMostDragSteps, "drag steps") : 10;
      engine::Point from = tapPoint(resolve(a[0]), a[0]);
      stage.pointerDown(from);
      for (long i = 1; i <= steps; ++i) {
        // Starts at 1, since the press already stands at the start point, and reaches 1 on the
        // last move. From x 100 to 200 in 4 steps the moves go to 125, 150, 175 and 200. No tick
        // passes between them.
        double t = double(i) / steps;
        stage.pointerMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
      }
      stage.pointerUp(to);
    } else if (c == "key") {
      arity(a, 1, 1);
      stage.keyDown(a[0]);
      stage.keyUp(a[0]);
    } else if (c == "jump") {
      arity(a, 2, 2);
      long scene = wholeNumber(a[0]);
      long frame = wholeNumber(a[1]);
      const app::SceneFacts* entry = app::sceneNumbered(scene);
      if (!entry) throw CommandError{"no scene " + excerpt(a[0])};
      // Checked while still a long, so the cast to int below cannot cut a large number down to a
      // valid frame.
      if (frame < 1 || frame > entry->length) {
        throw CommandError{"\"" + std::string(entry->name) + "\" has no frame " + excerpt(a[1])};
      }
      // The jump leaves the current scene at once, so whatever was sounding there is silenced
      // first.
      rt().stopAllSounds();
      root().gotoAndStop(int(frame), entry->name);
    } else if (c == "scenes") {
      arity(a, 0, 0);
      for (const auto& s : app::scenes()) {
        json j;
        j["number"] = int(s.id);
        j["name"] = s.name;
        j["length"] = s.length;
        j["screens"] = app::screenFrames(s);
        // Indexed by the scene's pattern, so the names must keep the order of that enum, and a new
        // pattern needs a name here.
        constexpr const char* kPatterns[] = {"startup", "first-menu", "home", "lesson", "menu", "chooser", "item"};
        j["pattern"] = kPatterns[int(s.pattern)];
        out_ << "scene " << j.dump() << '\n';
      }
    } else if (c == "state") {
      arity(a, 0, 0);
      json j;
      j["scene"] = root().currentScene().name;
      j["frame"] = root().currentFrame();
      j["label"] = root().currentFrameLabel();
      j["playing"] = root().playing();
      j["banner"] = root().bannerState();
      j["sounds"] = rt().mixer().playing();
      out_ << "state " << j.dump() << '\n';
    } else if (c == "layout") {
      arity(a, 0, 0);
      layoutCommand();
    } else if (c == "stats") {
      arity(a, 0, 0);
      const engine::ArtLibrary& art = rt().art();
      json j;
      j["picturesRead"] = art.picturesRead();
      j["rasters"] = cacheJson(art.rasterStats());
      j["masks"] = cacheJson(art.maskStats());
      out_ << "stats " << j.dump() << '\n';
    } else if (c == "get") {
      arity(a, 0, 1);
      DisplayObject& o = a.empty() ? root() : resolve(a[0]);
      out_ << "get " << describe(o).dump() << '\n';
    } else if (c == "tree") {
      arity(a, 0, 1);
      DisplayObject& from = a.empty() ? root() : resolve(a[0]);
      printTree(from, 0);
    } else if (c == "shot") {
      arity(a, 1, 1);
      if (!session_.renderer().writePng(stage, a[0])) throw CommandError{"cannot write " + excerpt(a[0])};
    } else if (c == "progress") {
      arity(a, 0, 0);
      progressCommand();
    } else if (c == "ads") {
      arity(a, 1, 1);
      adsCommand(a[0]);
    } else if (c == "net") {
      if (a.size() != 1 || a[0] != "settle") throw CommandError{"net takes one word: settle"};
      // Waits in real time, without counting as a `tick` command. Running out of time is a warning
      // on the error stream, and the script goes on.
      if (!rt().settleNetwork(kNetSettleLimit)) {
        std::cerr << "sprout: net settle: " << rt().network()->inFlight() << " requests still running after "
                  << kNetSettleLimit.count() << " ms\n";
      }
    } else {
      throw CommandError{"unknown command " + excerpt(c)};
    }
    out_ << std::flush;
  }

  // How a window of the stage's own size lays the app out now, as the window does its own.
  void layoutCommand() {
    constexpr int kWidth = int(engine::kStageWidth), kHeight = int(engine::kStageHeight);
    WindowLayout layout = session_.windowLayout(kWidth, kHeight);
    json j;
    j["window"] = {kWidth, kHeight};
    j["scale"] = rounded(layout.stage.scale);
    // Left, top, right, bottom in window pixels: the far edges are the offset plus the scaled
    // stage size.
    j["stage"] = {rounded(layout.stage.dx), rounded(layout.stage.dy),
                  rounded(layout.stage.dx + engine::kStageWidth * layout.stage.scale),
                  rounded(layout.stage.dy + engine::kStageHeight * layout.stage.scale)};
    // Both keys are set to null first, so they are in the answer even when no banner shows.
    j["banner"] = nullptr;
    j["bannerOnStage"] = nullptr;
    if (layout.bannerShows) {
      const PixelRect& b = layout.banner;
      j["banner"] = {b.x, b.y, b.x + b.width, b.y + b.height};
      engine::Rect onStage = layout.bannerOnStage();
      j["bannerOnStage"] = {rounded(onStage.left), rounded(onStage.top), rounded(onStage.right),
                            rounded(onStage.bottom)};
    }
    out_ << "layout " << j.dump() << '\n';
  }

  // One line a tally, by activity and item, then the stickers earned on each page and the time
  // played.
  void progressCommand() {
    // Sorted through pointers, which leaves the progress records as they are and makes the output
    // independent of the order they are kept in.
    const app::Progress& progress = root().progress();
    std::vector<const app::AttemptTally*> tallies;
    for (const auto& t : progress.tallies()) tallies.push_back(&t);
    std::sort(tallies.begin(), tallies.end(), [](const app::AttemptTally* x, const app::AttemptTally* y) {
      return std::tie(x->activity, x->item) < std::tie(y->activity, y->item);
    });
    for (const app::AttemptTally* t : tallies) {
      json j;
      j["activity"] = t->activity;
      j["item"] = t->item;
      j["attempts"] = t->attempts;
      j["firstTries"] = t->firstTries;
      out_ << "progress " << j.dump() << '\n';
    }
    // Indexed by the sticker's page, so the order must follow that enum.
    constexpr const char* kPages[] = {"letters", "numbers", "coloursAndShapes", "games"};
    json pages = json::object();
    // Each page is a pair, stickers earned and stickers in all, and starts at zero so that a page
    // without stickers is still listed. Three stickers with two earned give [2, 3].
    for (const char* page : kPages) pages[page] = {0, 0};
    for (const app::Sticker& s : app::stickers()) {
      json& page = pages[kPages[int(s.page)]];
      page[0] = page[0].get<int>() + (progress.earned(s) ? 1 : 0);
      page[1] = page[1].get<int>() + 1;
    }
    json j;
    j["earned"] = progress.earnedCount();
    j["stickers"] = app::stickers().size();
    j["pages"] = std::move(pages);
    j["secondsToday"] = progress.secondsToday();
    j["secondsLastWeek"] = progress.secondsLastWeek();
    out_ << "progress " << j.dump() << '\n';
  }

  // The simulated client does what the command says; its callbacks reach the app on the next tick.
  void adsCommand(const std::string& what) {
    // Null unless the session runs the simulated client. The calls below return false when the app
    // is not in a state for them, and that becomes the error.
    shell::SimulatedAds* ads = session_.simulatedAds();
    if (!ads) throw CommandError{"ads needs the simulated advertising client (--ads sim)"};
    if (what == "banner") {
      if (!ads->handOverBanner()) throw CommandError{"ads banner: the app has not asked for a banner view"};
    } else if (what == "loaded" || what == "unloaded") {
      if (!ads->setInterstitialLoaded(what == "loaded")) throw CommandError{"ads " + what + ": the app has made no interstitial"};
    } else if (what == "dismiss") {
      if (!ads->dismissInterstitial()) throw CommandError{"ads dismiss: no interstitial is showing"};
    } else {
      throw CommandError{"ads is loaded, unloaded, banner or dismiss"};
    }
  }

  static json cacheJson(const engine::ArtLibrary::CacheStats& cache) {
    // The JSON library reads a list of pairs that each start with a string as an object, so this
    // is one object with four keys.
    return {{"held", cache.held}, {"bytes", cache.bytes}, {"budgetBytes", cache.budgetBytes},
            {"evictions", cache.evictions}};
  }

  // Prints a parent before its children, each subtree complete before the next sibling. The
  // starting object has depth 0, even when it is not the root, while its path is still given from
  // the root.
  void printTree(DisplayObject& o, int depth) {
    json j = describe(o);
    j["depth"] = depth;
    j["path"] = pathOf(o);
    // Where it stands on the stage, [left, top, right, bottom]; null when it draws nothing.
    engine::Rect box = o.boundsIn(nullptr);
    j["stageBounds"] = box.empty() ? json(nullptr)
                                   : json{rounded(box.left), rounded(box.top), rounded(box.right), rounded(box.bottom)};
    out_ << "tree " << j.dump() << '\n';
    if (auto* c = dynamic_cast<engine::Container*>(&o)) {
      auto children = c->children();
      for (auto& child : children) printTree(*child, depth + 1);
    }
  }

  // The order of these members matters: the session is built from the log and the platform, so
  // they come before it and are destroyed after it. The platform's network thus outlives the
  // session that uses it.
  LineLog log_;
  HeadlessPlatform platform_;
  Session session_;
  std::ostream& out_;
  bool progressAcks_;
};

}  // namespace

// Returns 0 when the script ends or the app quits, and 2 at the first error, leaving the rest of
// the script unread.
int runDriver(const Options& options, std::istream& in, std::ostream& out) {
  Driver driver(options, out);
  std::string line;
  // Every line counts, blank ones and comments too, so the number in an error matches the script
  // as an editor shows it.
  for (int number = 1; std::getline(in, line); ++number) {
    // A `#` starts a comment anywhere in a line, so no argument can contain one.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    try {
      if (!driver.run(line)) {
        // Waits for records still queued, so their acknowledgements are printed before the driver
        // goes away.
        driver.acknowledgeCommits(true);
        return 0;
      }
    } catch (const CommandError& e) {
      out << "error " << number << ": " << e.why << '\n' << std::flush;
      return 2;
    }
  }
  driver.acknowledgeCommits(true);
  return 0;
}

// The demo takes precedence over a script, and without either the commands come from standard
// input, which lets another program drive the app through pipes.
int runHeadless(const Options& options) {
  if (options.demo) return runDemo(options);
  if (options.script.empty()) return runDriver(options, std::cin, std::cout);
  std::ifstream script(options.script);
  if (!script) {
    std::cerr << "sprout: cannot read script " << options.script << '\n';
    return 2;
  }
  return runDriver(options, script, std::cout);
}

}  // namespace host
