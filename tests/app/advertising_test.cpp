#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/scenes.h"
#include "app/wait_panel.h"
#include "host/headless/driver.h"
#include "host/options.h"
#include "host/session.h"
#include "shell/ad_client.h"
#include "shell/root_timeline.h"
#include "shell/simulated_ads.h"
#include "tests/app/app_session.h"

namespace {

using app_test::NoPlatform;
using app_test::RecordedLines;
using shell::MaxAdContentRating;

constexpr const char* kNoAd = "trace  no ad present to change visibility of!";

// An advertising client that writes down every call it gets, in order, hands its banner views
// over when the test says, and fails in the calls the test names (a std::runtime_error "NAME
// failed", or something that is no std::exception at all).
struct FakeAds : shell::AdClient {
  std::vector<std::string> calls;
  std::set<std::string> failing;
  bool failWithAnything = false;
  bool handOverAtOnce = false;
  bool loaded = false;
  shell::BannerHandOver handOver;
  std::function<void()> dismissed;

  void call(const std::string& name) {
    calls.push_back(name);
    if (!failing.count(name)) return;
    if (failWithAnything) throw 7;
    throw std::runtime_error(name + " failed");
  }

  struct Banner : shell::BannerView {
    Banner(FakeAds& ads, std::string name) : ads(ads), name(std::move(name)) {}
    FakeAds& ads;
    std::string name;
    void setAdUnitId(const std::string& id) override { ads.call(name + ".setAdUnitId " + id); }
    void setAdaptiveSize() override { ads.call(name + ".setAdaptiveSize"); }
    void alignBottomCentre() override { ads.call(name + ".alignBottomCentre"); }
    void load() override { ads.call(name + ".load"); }
    void show() override { ads.call(name + ".show"); }
    void hide() override { ads.call(name + ".hide"); }
  };

  struct Ad : shell::Interstitial {
    explicit Ad(FakeAds& ads) : ads(ads) {}
    FakeAds& ads;
    void setAdUnitId(const std::string& id) override { ads.call("interstitial.setAdUnitId " + id); }
    void onDismissed(std::function<void()> handler) override { ads.dismissed = std::move(handler); }
    void onShown(std::function<void()>) override {}
    void onFailedToShow(std::function<void()>) override {}
    void load() override { ads.call("interstitial.load"); }
    bool isLoaded() const override {
      ads.call("interstitial.isLoaded");
      return ads.loaded;
    }
    void show() override { ads.call("interstitial.show"); }
  };

  std::shared_ptr<shell::BannerView> view(std::string name) { return std::make_shared<Banner>(*this, std::move(name)); }

  bool isAvailable() const override { return true; }
  bool supportsAdMob() const override { return true; }
  bool supportsInterstitial() const override { return true; }
  void setUpAdMob() override { call("setUpAdMob"); }
  shell::RequestConfiguration requestConfiguration() const override {
    const_cast<FakeAds*>(this)->call("requestConfiguration");
    return {};
  }
  void setRequestConfiguration(const shell::RequestConfiguration& c) override {
    call("setRequestConfiguration underAge=" + std::to_string(c.tagForUnderAgeOfConsent) +
         " childDirected=" + std::to_string(c.tagForChildDirectedTreatment) +
         " ratedG=" + std::to_string(c.maxAdContentRating == MaxAdContentRating::G));
  }
  void initialise() override { call("initialise"); }
  void createBannerView(shell::BannerHandOver then) override {
    call("createBannerView");
    handOver = std::move(then);
    if (handOverAtOnce) handOver(view("banner"));
  }
  std::shared_ptr<shell::Interstitial> createInterstitial() override {
    call("createInterstitial");
    return std::make_shared<Ad>(*this);
  }

  // The calls from the one named on, or none.
  std::vector<std::string> from(const std::string& first) const {
    auto at = std::find(calls.begin(), calls.end(), first);
    return {at, calls.end()};
  }
};

class Advertising : public ::testing::Test {
 protected:
  void start() { session_.emplace(host::Options{}, log_, platform_, ads_); }
  shell::RootTimeline& root() { return session_->root(); }
  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) session_->runtime().tick();
  }
  void jump(int frame, const char* scene) {
    session_->runtime().stopAllSounds();
    root().gotoAndStop(frame, scene);
  }
  // The lines written since the last look.
  std::vector<std::string> newLines() {
    std::vector<std::string> fresh(log_.lines.begin() + long(seen_), log_.lines.end());
    seen_ = log_.lines.size();
    return fresh;
  }
  std::vector<std::string> newCalls() {
    std::vector<std::string> fresh(ads_.calls.begin() + long(seenCalls_), ads_.calls.end());
    seenCalls_ = ads_.calls.size();
    return fresh;
  }

  FakeAds ads_;
  RecordedLines log_;
  NoPlatform platform_;
  std::optional<host::Session> session_;
  size_t seen_ = 0;
  size_t seenCalls_ = 0;
};

// Every request is child-directed, under the age of consent and rated G: the configuration is
// set before the client is initialised, and so before any view or ad exists.
TEST_F(Advertising, StartUpConfiguresTheClientBeforeItInitialisesIt) {
  start();
  EXPECT_EQ(ads_.calls, (std::vector<std::string>{
                            "setUpAdMob",
                            "requestConfiguration",
                            "setRequestConfiguration underAge=1 childDirected=1 ratedG=1",
                            "initialise",
                            "createBannerView",
                            "createInterstitial",
                            "interstitial.setAdUnitId " SPROUT_INTERSTITIAL_AD_UNIT,
                            "interstitial.load",
                        }));
  EXPECT_EQ(root().adReadyMark, 0);
  EXPECT_EQ(root().bannerState(), "none");
}

// A view handed over from inside the call that asked for it is taken on the next tick, not
// inside the start-up frame action; it is set up and loaded then, but shown only later.
TEST_F(Advertising, TheBannerViewArrivesThroughTheQueue) {
  ads_.handOverAtOnce = true;
  start();
  EXPECT_EQ(root().bannerState(), "none");
  EXPECT_EQ(newLines(), (std::vector<std::string>{kNoAd, "trace loadInterstitial"}));
  newCalls();
  tick();
  EXPECT_EQ(newCalls(), (std::vector<std::string>{"banner.setAdUnitId " SPROUT_BANNER_AD_UNIT, "banner.setAdaptiveSize",
                                                  "banner.alignBottomCentre", "banner.load", "banner.hide"}));
  EXPECT_EQ(root().bannerState(), "hidden");
}

// No banner shows over the start-up: one handed over, or asked for, while it plays shows on the
// first menu it leads to, the first menu or, by BACK, the home screen; and only once.
TEST_F(Advertising, ABannerDuringTheStartUpWaitsForTheFirstMenu) {
  struct Case {
    const char* name;
    bool back;
    const char* menu;
  };
  for (Case c : {Case{"played to its end", false, "Scene 2"}, Case{"left by BACK", true, "Scene 3"}}) {
    SCOPED_TRACE(c.name);
    ads_ = FakeAds{};
    start();
    tick(20);
    ads_.handOver(ads_.view("banner"));
    tick();
    root().showBanner();
    EXPECT_EQ(root().bannerState(), "hidden");
    if (c.back) session_->stage().keyDown("back");
    while (root().currentScene().name == app::nameOf(app::SceneId::StartUp) || root().currentFrame() != 2) {
      EXPECT_EQ(root().bannerState(), "hidden") << root().currentScene().name << " frame " << root().currentFrame();
      tick();
    }
    EXPECT_EQ(root().currentScene().name, c.menu);
    EXPECT_EQ(root().bannerState(), "shown");
    EXPECT_EQ(ads_.from("banner.show"), (std::vector<std::string>{"banner.show"}));
    tick(48);
    EXPECT_EQ(root().bannerState(), "shown");
    jump(2, "Scene 3");
    EXPECT_EQ(ads_.from("banner.show"), (std::vector<std::string>{"banner.show"}));
  }
}

// Handed over later, the banner shows on the screen current then and stays there, and on the
// home screen, until the next hide; a second view handed over is never used.
TEST_F(Advertising, ABannerHandedOverLateShowsUntilTheNextHide) {
  start();
  tick(200);
  ASSERT_EQ(root().currentScene().name, "Scene 2");
  ads_.handOver(ads_.view("banner"));
  EXPECT_EQ(root().bannerState(), "none");
  tick();
  EXPECT_EQ(root().bannerState(), "shown");
  ads_.handOver(ads_.view("second"));
  tick();
  jump(2, "Scene 3");
  EXPECT_EQ(root().bannerState(), "shown");
  jump(2, "Scene 4");
  EXPECT_EQ(root().bannerState(), "hidden");
  root().showBanner();
  EXPECT_EQ(root().bannerState(), "shown");
  for (const auto& call : ads_.calls) EXPECT_EQ(call.rfind("second.", 0), std::string::npos) << call;
  EXPECT_EQ(ads_.from("banner.show"),
            (std::vector<std::string>{"banner.show", "banner.hide", "banner.show"}));
}

// Each failing call of the banner set-up is written with its text; the steps after it in the
// set-up do not run, and start-up goes on to the interstitial.
class BannerSetUpFailure : public Advertising, public ::testing::WithParamInterface<const char*> {};

TEST_P(BannerSetUpFailure, IsTracedAndStartUpGoesOn) {
  std::string failing = GetParam();
  ads_.failing = {failing};
  start();
  EXPECT_EQ(newLines(), (std::vector<std::string>{"trace " + failing + " failed", kNoAd, "trace loadInterstitial"}));
  std::vector<std::string> after = ads_.from(failing);
  EXPECT_EQ(after.at(1), "createInterstitial");
  EXPECT_EQ(after.back(), "interstitial.load");
  EXPECT_EQ(root().adReadyMark, 0);
  tick(200);
  EXPECT_EQ(root().currentScene().name, "Scene 2");
}

INSTANTIATE_TEST_SUITE_P(Calls, BannerSetUpFailure,
                         ::testing::Values("setUpAdMob", "requestConfiguration", "initialise", "createBannerView"));

// A hand-over whose view fails to be set up leaves the banner as it was; one whose first show
// fails keeps the view, hidden, for the next show.
TEST_F(Advertising, AFailingHandOverIsTracedAndLeavesTheBannerAsItWas) {
  struct Case {
    const char* failing;
    const char* banner;
  };
  for (Case c : {Case{"banner.setAdUnitId " SPROUT_BANNER_AD_UNIT, "none"}, Case{"banner.load", "none"},
                 Case{"banner.show", "hidden"}}) {
    SCOPED_TRACE(c.failing);
    ads_ = FakeAds{};
    ads_.failing = {c.failing};
    log_.lines.clear();
    seen_ = 0;
    start();
    tick(200);
    newLines();
    ads_.handOver(ads_.view("banner"));
    tick();
    EXPECT_EQ(newLines(), (std::vector<std::string>{"trace " + std::string(c.failing) + " failed"}));
    EXPECT_EQ(root().bannerState(), c.banner);
  }
}

// The guarded operations catch every failure of the client, of whatever kind, and leave the
// state as it was.
TEST_F(Advertising, GuardedOperationsCatchEveryFailure) {
  for (bool anything : {false, true}) {
    SCOPED_TRACE(anything ? "not a std::exception" : "std::runtime_error");
    ads_ = FakeAds{};
    ads_.failWithAnything = anything;
    log_.lines.clear();
    seen_ = 0;
    start();
    tick(200);
    ads_.handOver(ads_.view("banner"));
    tick();
    newLines();

    ads_.failing = {"banner.hide"};
    root().hideBanner();
    EXPECT_EQ(root().bannerState(), "shown");
    ads_.failing = {"banner.show"};
    root().hideBanner();
    root().showBanner();
    EXPECT_EQ(root().bannerState(), "hidden");
    EXPECT_EQ(newLines(), (std::vector<std::string>{kNoAd, kNoAd}));

    ads_.loaded = true;
    ads_.failing = {"interstitial.isLoaded"};
    root().interstitialReady();
    EXPECT_EQ(root().adReadyMark, 0);
    root().showInterstitial();
    ads_.failing = {"interstitial.show"};
    root().showInterstitial();
    EXPECT_EQ(newLines(),
              (std::vector<std::string>{"trace showInterstitial", kNoAd, "trace showInterstitial", "stopsounds", kNoAd}));
  }
}

// Making the interstitial is not guarded: its failure ends the start-up frame action there,
// reported once, and the app goes on.
TEST_F(Advertising, AFailingInterstitialEndsTheFrameActionThatMadeIt) {
  ads_.failing = {"createInterstitial"};
  start();
  EXPECT_EQ(newLines(), (std::vector<std::string>{kNoAd, "trace loadInterstitial",
                                                  "fail RootTimeline \"Scene 1\" frame 1: createInterstitial failed"}));
  tick(200);
  EXPECT_EQ(root().currentScene().name, "Scene 2");
  EXPECT_EQ(root().currentFrame(), 2);
}

// Loaded, the interstitial shows after all sounds stop; not loaded, a new ad is asked for.
TEST_F(Advertising, ShowPendingShowsALoadedAdOrAsksForOne) {
  start();
  tick(200);
  newLines();
  newCalls();
  root().showInterstitial();
  ads_.loaded = true;
  root().interstitialReady();
  EXPECT_EQ(root().adReadyMark, app::Root::kAdReady);
  root().showInterstitial();
  EXPECT_EQ(newCalls(), (std::vector<std::string>{"interstitial.isLoaded", "interstitial.load", "interstitial.isLoaded",
                                                  "interstitial.isLoaded", "interstitial.show"}));
  EXPECT_EQ(newLines(), (std::vector<std::string>{"trace showInterstitial", "trace showInterstitial", "stopsounds"}));
}

// The dismissed event asks for a new ad on the next tick, also when nothing was showing, with
// no guard of its own; callbacks that come after the session has ended are dropped.
TEST_F(Advertising, DismissedAsksForANewAdThroughTheQueue) {
  start();
  tick(200);
  newCalls();
  ads_.dismissed();
  EXPECT_TRUE(newCalls().empty());
  tick();
  EXPECT_EQ(newCalls(), (std::vector<std::string>{"interstitial.load"}));
  ads_.dismissed();
  ads_.dismissed();
  tick();
  EXPECT_EQ(newCalls(), (std::vector<std::string>{"interstitial.load", "interstitial.load"}));

  newLines();
  ads_.failing = {"interstitial.load"};
  ads_.dismissed();
  tick();
  EXPECT_EQ(newLines(), (std::vector<std::string>{"fail RootTimeline.dismissedHandler: interstitial.load failed"}));
  newCalls();

  ads_.dismissed();
  session_.reset();
  ads_.dismissed();
  ads_.handOver(ads_.view("late"));
  EXPECT_TRUE(newCalls().empty());
}

// The wait panel on the memory game's end screen, the banner shown before it comes.
class WaitPanelCycle : public Advertising {
 protected:
  void SetUp() override {
    start();
    tick(200);
    ads_.handOver(ads_.view("banner"));
    tick();
    const auto& memory = app::scene(app::SceneId::Memory);
    jump(memory.length, std::string(memory.name).c_str());
    newLines();
    newCalls();
  }
  engine::MovieClip& panel() { return root().child<engine::MovieClip>("waitPanelS"); }
  // Ticks up to the panel's frame, checking after each one that no ready signal is left.
  void tickTo(int frame) {
    while (panel().playing() && panel().currentFrame() < frame) {
      tick();
      ASSERT_EQ(root().adReadyMark, 0) << "after frame " << panel().currentFrame();
    }
    ASSERT_EQ(panel().currentFrame(), frame);
  }
};

// With nothing loaded the panel rests at "EXitPanelWait", showing nothing, asks for an ad and
// leaves the banner as it was.
TEST_F(WaitPanelCycle, WithNoAdLoadedRestsAndShowsNothing) {
  EXPECT_EQ(panel().className(), "SymbolWitePcopy2_206");
  tick();
  EXPECT_EQ(panel().currentFrameLabel(), app::WaitPanel::kRestLabel);
  EXPECT_FALSE(panel().playing());
  EXPECT_EQ(panel().width(), 0);
  EXPECT_EQ(newCalls(), (std::vector<std::string>{"interstitial.isLoaded", "interstitial.load"}));
  EXPECT_TRUE(newLines().empty());
  EXPECT_EQ(root().adReadyMark, 0);
  EXPECT_EQ(root().bannerState(), "shown");
  tick(60);
  EXPECT_EQ(panel().currentFrameLabel(), app::WaitPanel::kRestLabel);
  EXPECT_TRUE(newCalls().empty());
}

// Loaded: the banner hides and the card shows at frame 2, sounds stop and the interstitial
// shows at 18, and 48 asks for the next ad and shows the banner. Loaded no more by frame 18:
// nothing shows, another ad is asked for, and 48 still shows the banner.
TEST_F(WaitPanelCycle, WithAnAdLoadedRunsTheBreak) {
  for (bool stillLoadedAt18 : {true, false}) {
    SCOPED_TRACE(stillLoadedAt18 ? "still loaded at 18" : "gone by 18");
    SetUp();
    ads_.loaded = true;
    tickTo(app::WaitPanel::kTestFrame);
    EXPECT_EQ(newCalls(), (std::vector<std::string>{"interstitial.isLoaded", "banner.hide"}));
    EXPECT_EQ(root().bannerState(), "hidden");
    EXPECT_GT(panel().width(), 400) << "the break card";
    EXPECT_TRUE(panel().playing());

    ads_.loaded = stillLoadedAt18;
    tickTo(app::WaitPanel::kShowFrame);
    if (stillLoadedAt18) {
      EXPECT_EQ(newCalls(), (std::vector<std::string>{"interstitial.isLoaded", "interstitial.show"}));
      EXPECT_EQ(newLines(), (std::vector<std::string>{"trace showInterstitial", "stopsounds"}));
    } else {
      EXPECT_EQ(newCalls(), (std::vector<std::string>{"interstitial.isLoaded", "interstitial.load"}));
      EXPECT_EQ(newLines(), (std::vector<std::string>{"trace showInterstitial"}));
    }

    tickTo(app::WaitPanel::kDoneFrame);
    EXPECT_EQ(newCalls(), (std::vector<std::string>{"interstitial.load", "banner.show"}));
    EXPECT_EQ(newLines(), (std::vector<std::string>{"trace loadInterstitial"}));
    EXPECT_EQ(root().bannerState(), "shown");
    EXPECT_FALSE(panel().playing());
    EXPECT_EQ(panel().width(), 0);
  }
}

// A failing test for an ad is caught silently and the panel rests; a failing request at frame
// 48 is not guarded, so that frame's action ends there and the banner stays hidden.
TEST_F(WaitPanelCycle, FailingCallsEndWhereTheirGuardSays) {
  ads_.loaded = true;
  ads_.failing = {"interstitial.isLoaded"};
  tick();
  EXPECT_EQ(panel().currentFrameLabel(), app::WaitPanel::kRestLabel);
  EXPECT_TRUE(newLines().empty());

  ads_.failing = {"interstitial.load"};
  SetUp();
  ads_.loaded = true;
  tickTo(app::WaitPanel::kDoneFrame);
  EXPECT_EQ(newLines(), (std::vector<std::string>{"trace showInterstitial", "stopsounds", "trace loadInterstitial",
                                                  "fail SymbolWitePcopy2_206 frame 48: interstitial.load failed"}));
  EXPECT_EQ(root().bannerState(), "hidden");
  EXPECT_FALSE(panel().playing());
}

// On a device without advertising the panel rests every time, and writes nothing.
TEST(WaitPanelWithoutAds, RestsEveryTime) {
  RecordedLines log;
  NoPlatform platform;
  host::Session session(host::Options{}, log, platform);
  const auto& memory = app::scene(app::SceneId::Memory);
  for (int visit = 0; visit < 2; ++visit) {
    session.root().gotoAndStop(memory.length, memory.name);
    size_t before = log.lines.size();
    session.runtime().tick();
    auto& panel = session.root().child<engine::MovieClip>("waitPanelS");
    EXPECT_EQ(panel.currentFrameLabel(), app::WaitPanel::kRestLabel);
    EXPECT_EQ(log.lines.size(), before);
    session.root().gotoAndStop(2, memory.name);
  }
}

// The panel stands only at natural breaks: never during start-up, a lesson or a game.
TEST(WaitPanelPlaces, OnlyTheBreaks) {
  std::set<std::pair<app::SceneId, int>> breaks;
  for (app::SceneId s : {app::SceneId::Memory, app::SceneId::QuizLetters, app::SceneId::QuizPictures,
                         app::SceneId::QuizNumbers, app::SceneId::QuizCounting, app::SceneId::QuizColours}) {
    breaks.insert({s, app::scene(s).length});  // the end screen, the win frames of the quizzes
  }
  RecordedLines log;
  NoPlatform platform;
  host::Session session(host::Options{}, log, platform);
  auto& root = session.root();
  for (int i = 0; i < 200; ++i) {
    session.runtime().tick();
    ASSERT_EQ(root.findChild("waitPanelS"), nullptr) << "start-up tick " << i;
  }
  std::set<std::pair<app::SceneId, int>> found;
  for (const auto& scene : app::scenes()) {
    for (int frame = scene.length; frame >= 1; --frame) {
      root.gotoAndStop(frame, scene.name);
      if (root.findChild("waitPanelS")) found.insert({scene.id, root.currentFrame()});
    }
  }
  EXPECT_EQ(found, breaks);
}

// The simulated client serves only requests marked child-directed, under the age of consent
// and rated G, and only once it is initialised.
TEST(SimulatedAds, RefusesRequestsNotMarkedForChildren) {
  RecordedLines log;
  NoPlatform platform;
  engine::Runtime runtime(log, platform);
  shell::SimulatedAds ads(runtime, shell::SimulatedAds::Pace::Scripted);
  EXPECT_THROW(ads.createInterstitial(), std::logic_error);
  ads.setUpAdMob();
  ads.initialise();
  auto interstitial = ads.createInterstitial();
  interstitial->setAdUnitId("unit");
  EXPECT_THROW(interstitial->load(), std::invalid_argument);
  shell::RequestConfiguration marked{true, true, MaxAdContentRating::G};
  for (auto unmarked : {shell::RequestConfiguration{false, true, MaxAdContentRating::G},
                        shell::RequestConfiguration{true, false, MaxAdContentRating::G},
                        shell::RequestConfiguration{true, true, MaxAdContentRating::PG}}) {
    ads.setRequestConfiguration(unmarked);
    EXPECT_THROW(interstitial->load(), std::invalid_argument);
  }
  ads.setRequestConfiguration(marked);
  EXPECT_NO_THROW(interstitial->load());
}

// In the window the simulated network answers by itself: the banner view a second after it is
// asked for, an interstitial a few seconds after each request; one shown is used up.
TEST(SimulatedAds, TimedPaceServesBannerThenInterstitial) {
  RecordedLines log;
  NoPlatform platform;
  host::Options windowed;
  windowed.ads = "sim";
  host::Session session(windowed, log, platform);
  shell::SimulatedAds& ads = *session.simulatedAds();
  auto ticksFor = [](double ms) { return int(ms * engine::kFramesPerSecond / 1000) + 1; };
  auto& root = session.root();
  for (int i = 0; i < 2; ++i) session.runtime().tick();
  EXPECT_EQ(root.bannerState(), "none");
  for (int i = 0; i < ticksFor(shell::SimulatedAds::kBannerDelayMs); ++i) session.runtime().tick();
  EXPECT_EQ(root.bannerState(), "hidden");
  EXPECT_FALSE(ads.bannerShowing());
  for (int i = 0; i < 200; ++i) session.runtime().tick();
  ASSERT_EQ(root.currentScene().name, "Scene 2");
  EXPECT_EQ(root.bannerState(), "shown");
  EXPECT_TRUE(ads.bannerShowing());
  for (int i = 0; i < ticksFor(shell::SimulatedAds::kInterstitialDelayMs); ++i) session.runtime().tick();
  root.showInterstitial();
  EXPECT_TRUE(ads.interstitialShowing());
  root.interstitialReady();
  EXPECT_EQ(root.adReadyMark, 0);
  EXPECT_TRUE(ads.dismissInterstitial());
  EXPECT_FALSE(ads.interstitialShowing());
  EXPECT_FALSE(ads.dismissInterstitial());
}

struct DriverRun {
  int status;
  std::string out;
};

DriverRun drive(const std::string& ads, const std::string& script) {
  host::Options options;
  options.headless = true;
  options.ads = ads;
  std::istringstream in(script);
  std::ostringstream out;
  int status = host::runDriver(options, in, out);
  return {status, out.str()};
}

std::string lastLine(const std::string& text) {
  std::string line;
  std::istringstream lines(text);
  for (std::string next; std::getline(lines, next);) line = next;
  return line;
}

// The `ads` commands drive the simulated client only, and say why when there is nothing to do.
TEST(AdsCommands, RefuseWhatTheyCannotDo) {
  struct Case {
    const char* ads;
    const char* script;
    const char* error;
  };
  for (Case c : {Case{"none", "ads banner", "error 1: ads needs the simulated advertising client (--ads sim)"},
                 Case{"sim", "ads dismiss", "error 1: ads dismiss: no interstitial is showing"},
                 Case{"sim", "ads show", "error 1: ads is loaded, unloaded, banner or dismiss"},
                 Case{"sim", "ads", "error 1: wrong number of arguments"}}) {
    DriverRun run = drive(c.ads, std::string(c.script) + "\nstate\n");
    EXPECT_EQ(run.status, 2) << c.script;
    EXPECT_EQ(lastLine(run.out), c.error);
  }
}

TEST(AdsOption, IsNoneOrSim) {
  auto parse = [](std::vector<const char*> args) {
    args.insert(args.begin(), "sprout");
    return host::parseOptions(int(args.size()), const_cast<char**>(args.data()));
  };
  EXPECT_EQ(parse({})->ads, "none");
  EXPECT_EQ(parse({"--ads", "sim"})->ads, "sim");
  EXPECT_EQ(parse({"--ads", "sim", "--ads", "none"})->ads, "none");
  EXPECT_FALSE(parse({"--ads", "real"}));
  EXPECT_FALSE(parse({"--ads"}));
}

}  // namespace
