#include <cairo.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/text_field.h"
#include "host/session.h"
#include "shell/exit_panel.h"
#include "shell/panel_hint.h"
#include "shell/parental_gate.h"
#include "shell/root_timeline.h"
#include "tests/app/app_session.h"
#include "tests/app/net_support.h"

namespace {

using namespace net_test;
using namespace std::chrono_literals;
using engine::Container;
using engine::DisplayObject;

constexpr const char* kPictureError =
    "There has been an error loading the image. The server may be busy. Refresh the page and try again.";
// Indexed by slot number less one. Any two of them differ in some channel by far more than near
// allows, so a picture that lands in the wrong slot is noticed.
constexpr uint32_t kSlotColours[] = {0xCC3333, 0x33AA44, 0x3355DD};

// JPEG is lossy: a colour comes back within a few steps of each channel.
bool near(uint32_t argb, uint32_t rgb) {
  // Compares blue, green and red in turn and ignores alpha. Against 0xCC3333 a red of 0xC9 is 3
  // off and passes, one of 0xC4 is 8 off and fails.
  for (int shift : {0, 8, 16}) {
    if (std::abs(int((argb >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) > 6) return false;
  }
  return true;
}

std::string linkOf(int k) { return "https://apps.example.org/app" + std::to_string(k); }

// The app on a real promotion server on 127.0.0.1, serving good content unless a test says
// otherwise.
class ExitPanelTest : public testing::Test {
 protected:
  // Members are destroyed in reverse order, so the session goes first, while the log, the platform
  // and the server it works with still exist. Keep session last.
  promo::HttpServer server;
  NetPlatform platform;
  app_test::RecordedLines log;
  std::unique_ptr<host::Session> session;

  ExitPanelTest() {
    for (int k = 1; k <= 3; ++k) {
      server.route(textPath(k), body("<b>" + linkOf(k) + "</b>", "text/plain"));
      server.route(picturePath(k), body(pictureBytes(48, 36, "jpeg", kSlotColours[k - 1]), "image/jpeg"));
    }
  }

  // The files are numbered three above the slots: slot 1 loads /drive/4.txt and /drive/4.jpg, slot
  // 3 the files numbered 6. The set-up test compares these paths with the addresses the panel
  // built.
  static std::string textPath(int k) { return "/drive/" + std::to_string(k + 3) + ".txt"; }
  static std::string picturePath(int k) { return "/drive/" + std::to_string(k + 3) + ".jpg"; }

  // Starts the app and runs it to the first menu, where BACK opens the panel.
  void start(std::string base = "", int startTicks = 200) {
    // An empty base stands for the fixture's own server. With one start tick the app stops right
    // after the panel's set-up, while its requests are still under way.
    host::Options options;
    options.promoBase = base.empty() ? server.base() : base;
    session = std::make_unique<host::Session>(options, log, platform);
    ticks(startTicks);
  }
  void ticks(int n) {
    // Stops early once the app has asked to quit, so no tick runs after that.
    for (int i = 0; i < n && !session->runtime().quitRequested(); ++i) session->runtime().tick();
  }
  bool settle() { return session->runtime().settleNetwork(10s); }
  // Ticks until the condition holds, for up to five seconds of real time.
  bool tickUntil(const std::function<bool()>& condition) {
    // The condition is looked at before each tick, so nothing ticks if it holds already. It is
    // called once more for the result and must therefore have no side effects.
    for (int i = 0; i < 1000 && !condition(); ++i) {
      session->runtime().tick();
      std::this_thread::sleep_for(5ms);
    }
    return condition();
  }
  // Waits up to 500 times 10 ms for the request to reach the server. It does not tick the app, so
  // a request seen here got there without help from the main loop.
  bool serverSaw(const std::string& path, int count = 1) {
    for (int i = 0; i < 500 && server.requests(path) < count; ++i) std::this_thread::sleep_for(10ms);
    return server.requests(path) >= count;
  }

  // Looks the panel up anew on each call. It must exist and be of this class: the cast of a
  // reference throws if the class is another.
  shell::ExitPanel& panel() { return dynamic_cast<shell::ExitPanel&>(*session->root().findChild("ExitClipe")); }
  DisplayObject& at(const std::string& name) { return panel().child(name); }
  std::string text(const std::string& name) { return panel().child<engine::TextField>(name).text(); }
  // Null while no gate is open. Tests use that as the sign that a gate was closed or never shown,
  // and fetch it again after a tap, which may have removed it.
  shell::ParentalGate* gate() { return dynamic_cast<shell::ParentalGate*>(panel().findChild("gate")); }

  engine::Point centreOf(const DisplayObject& o) {
    engine::Rect box = o.boundsIn(nullptr);
    return {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  }
  void press(const DisplayObject& o) { session->stage().pointerDown(centreOf(o)); }
  void release(const DisplayObject& o) { session->stage().pointerUp(centreOf(o)); }
  void tap(const DisplayObject& o) {
    press(o);
    release(o);
  }
  // BACK where it opens the panel: home first, unless the screen is one of those already.
  void openPanel() {
    if (session->root().currentFrameLabel() != app::kExitPanelLabel) session->stage().keyDown("back");
    session->stage().keyDown("back");
  }
  // The numbers the gate showing asks for, read from its words.
  std::vector<int> asked() {
    std::istringstream words(gate()->challenge());
    const std::vector<std::string> names = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
    std::vector<int> numbers;
    for (std::string word; std::getline(words >> std::ws, word, ',');) {
      numbers.push_back(int(std::find(names.begin(), names.end(), word) - names.begin()) + 1);
    }
    return numbers;
  }
  void tapKey(int number) { tap(gate()->child("key" + std::to_string(number))); }
  void passGate() {
    ASSERT_NE(gate(), nullptr);
    for (int number : asked()) tapKey(number);
  }
  int lineCount(const std::string& prefix) {
    return int(std::count_if(log.lines.begin(), log.lines.end(), [&](auto& l) { return l.rfind(prefix, 0) == 0; }));
  }
};

TEST_F(ExitPanelTest, SetUpStartsAllSixRequestsAtOnceAndEachLandsInItsSlot) {
  for (int k = 1; k <= 3; ++k) {
    server.route(textPath(k), held(linkOf(k)));
    server.route(picturePath(k), held(pictureBytes(48, 36, "jpeg", kSlotColours[k - 1])));
  }
  start("", 1);  // the panel's frame 2, its set-up
  EXPECT_FALSE(panel().visible());
  EXPECT_EQ(session->runtime().network()->inFlight(), 6);
  EXPECT_EQ(text("infoBox"), "Click the arrow button to load an image.");
  for (int k = 1; k <= 3; ++k) {
    EXPECT_TRUE(serverSaw(textPath(k))) << k;  // every one is at the server before any is answered
    EXPECT_TRUE(serverSaw(picturePath(k))) << k;
    EXPECT_EQ(panel().linkAddresses[k - 1], server.base() + textPath(k));
  }
  server.release();
  ASSERT_TRUE(settle());
  for (int k = 1; k <= 3; ++k) {
    std::string n = std::to_string(k);
    EXPECT_EQ(text("textA" + n), linkOf(k));
    ASSERT_TRUE(panel().pictures[k - 1]) << k;
    const engine::Bitmap& picture = *panel().pictures[k - 1];
    const DisplayObject& placeholder = at("demo" + n + "Ax");
    EXPECT_EQ(picture.x(), placeholder.x());
    EXPECT_EQ(picture.y(), placeholder.y());
    EXPECT_NEAR(picture.width(), placeholder.width(), 1e-9);
    EXPECT_NEAR(picture.height(), placeholder.height(), 1e-9);
    EXPECT_TRUE(picture.pointerTransparent());
    EXPECT_TRUE(near(picture.bitmapData().pixel(24, 18), kSlotColours[k - 1])) << k;
    EXPECT_FALSE(panel().pictureRequests[k - 1]) << k;
  }
  EXPECT_FALSE(at("infoBox").visible());
  EXPECT_EQ(text("infoBox"), "");
  EXPECT_EQ(lineCount("fail"), 0);
}

// The cards show the apps' pictures, never the addresses behind them: whatever a link text
// holds, the panel is drawn the same, while a slot still opens the field's plain text.
TEST_F(ExitPanelTest, TheCardsDrawNoAddress) {
  start();
  ASSERT_TRUE(settle());
  session->stage().keyDown("back");
  ASSERT_TRUE(panel().visible());
  auto drawn = [&] {
    // Draws the stage off screen and returns the raw pixel rows, 720 times the stride in bytes.
    // The flush has to come before the data is read, and the copy has to be made before the
    // surface is destroyed.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1280, 720);
    cairo_t* cr = cairo_create(surface);
    session->renderer().render(session->stage(), cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::string pixels(reinterpret_cast<const char*>(data), size_t(cairo_image_surface_get_stride(surface)) * 720);
    cairo_surface_destroy(surface);
    return pixels;
  };
  const std::string withLinks = drawn();
  for (int k = 1; k <= 3; ++k) {
    // No tick runs between the two drawings, so no animation moves and the link texts are the one
    // thing that changes.
    panel().child<engine::TextField>("textA" + std::to_string(k)).setHtmlText("<b>https://other.example.org/a/long/way</b>");
  }
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both pixel strings, megabytes of
  // them, on a failure.
  EXPECT_TRUE(withLinks == drawn()) << "a link text shows on the panel";
  EXPECT_EQ(text("textA2"), "https://other.example.org/a/long/way");
  release(at("demo2Ax"));
  ASSERT_NE(gate(), nullptr);
  EXPECT_EQ(gate()->address(), "https://other.example.org/a/long/way");
}

TEST_F(ExitPanelTest, TheFirstPictureToArriveHidesTheInfoBoxForGood) {
  server.route(picturePath(1), held(pictureBytes(48, 36, "jpeg", kSlotColours[0])));
  server.route(picturePath(2), held(pictureBytes(48, 36, "jpeg", kSlotColours[1])));
  start();
  ASSERT_TRUE(tickUntil([&] { return panel().pictures[2] != nullptr; }));
  EXPECT_FALSE(at("infoBox").visible());
  EXPECT_TRUE(panel().pictureRequests[0]);
  EXPECT_TRUE(panel().pictureRequests[1]);
  server.release();
  ASSERT_TRUE(settle());
  EXPECT_FALSE(at("infoBox").visible());
  for (int k = 1; k <= 3; ++k) {
    EXPECT_TRUE(near(panel().pictures[k - 1]->bitmapData().pixel(10, 10), kSlotColours[k - 1])) << k;
    EXPECT_EQ(panel().pictures[k - 1]->x(), at("demo" + std::to_string(k) + "Ax").x());
  }
}

TEST_F(ExitPanelTest, ProgressReadsWholeKilobytesWithZeroForAnUnannouncedTotal) {
  promo::Response unannounced = body(pictureBytes(48, 36, "jpeg"));
  unannounced.length = promo::Response::Length::None;
  // At 50 ms a byte the first kilobyte takes about 51 seconds, while tickUntil gives up after
  // five. The received part therefore still reads 0 KB whenever the test looks.
  unannounced.msPerByte = 50;  // still coming while the test looks
  server.route(picturePath(1), unannounced);
  // Held and never released here, so neither picture can arrive and hide the info box.
  server.route(picturePath(2), held(""));
  server.route(picturePath(3), held(""));
  start("", 1);
  EXPECT_TRUE(tickUntil([&] { return text("infoBox") == "Loading: 0 KB of 0 KB."; })) << text("infoBox");
  // Both numbers are rounded down: 2047 bytes are 1 KB, and 11263 bytes are 10 KB.
  panel().updateInfo(1, 2047, 10 * 1024 + 1023);
  EXPECT_EQ(text("infoBox"), "Loading: 1 KB of 10 KB.");
}

TEST_F(ExitPanelTest, AnArrowRestartsItsLoadingPictureOnceAndDoesNothingOnceItArrived) {
  server.route(picturePath(1), held(pictureBytes(48, 36, "jpeg")));
  start();
  ASSERT_TRUE(tickUntil([&] { return panel().pictures[1] && panel().pictures[2]; }));
  ASSERT_TRUE(serverSaw(picturePath(1)));
  session->stage().keyDown("back");
  auto& arrow1 = at("btnLoad1Ax");
  tap(arrow1);
  EXPECT_TRUE(serverSaw(picturePath(1), 2));
  EXPECT_EQ(text("infoBox"), "Loading starts...");
  EXPECT_FALSE(arrow1.visible());
  EXPECT_FALSE(arrow1.hasEventListener(engine::EventType::Click));
  tap(at("btnLoad2Ax"));  // slot 2 has its picture
  server.release();
  ASSERT_TRUE(settle());
  EXPECT_EQ(server.requests(picturePath(2)), 1);
  EXPECT_TRUE(at("btnLoad2Ax").visible());
  EXPECT_TRUE(panel().pictures[0]);
}

TEST_F(ExitPanelTest, ClosingAndReopeningSendsNoRequestAndRewindsTheAnimations) {
  start();
  ASSERT_TRUE(settle());
  auto& mascot = panel().child<engine::MovieClip>("boyMovie");
  EXPECT_FALSE(mascot.playing());  // hidden, it costs no tick
  session->stage().keyDown("back");  // the first menu is labelled "EXitPanel": BACK opens it
  ASSERT_TRUE(panel().visible());
  ticks(5);
  EXPECT_EQ(mascot.currentFrame(), 6);
  press(at("button_No"));  // acts on the press, before the finger lifts
  EXPECT_FALSE(panel().visible());
  session->stage().pointerUp({0, 0});
  for (const char* clip : {"playHand", "boyMovie"}) {
    auto& c = panel().child<engine::MovieClip>(clip);
    EXPECT_EQ(c.currentFrame(), 1) << clip;
    EXPECT_FALSE(c.playing()) << clip;
  }
  session->stage().keyDown("back");
  ticks(10);
  EXPECT_TRUE(panel().visible());
  EXPECT_TRUE(mascot.playing());  // waving again from its first frame
  EXPECT_EQ(mascot.currentFrame(), 11);
  EXPECT_TRUE(panel().pictures[0]);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(server.requests(picturePath(k)) + server.requests(textPath(k)), 2);
  press(at("button_yes"));
  EXPECT_TRUE(session->runtime().quitRequested());
}

TEST_F(ExitPanelTest, LinksOpenOnTheReleaseAndOnlyAfterTheGrownUpsGate) {
  // The markup and the newline at the end must both be gone from the address, which is compared
  // with the bare link below.
  server.route(textPath(2), body("<font color=\"#336699\">" + linkOf(2) + "</font>\n"));  // as a text file ends
  start();
  ASSERT_TRUE(settle());
  session->stage().keyDown("back");
  press(at("demo2Ax"));
  EXPECT_EQ(gate(), nullptr);  // the slots act on the release
  release(at("demo2Ax"));      // the picture over the placeholder lets it through
  ASSERT_NE(gate(), nullptr);
  EXPECT_EQ(gate()->address(), linkOf(2));
  EXPECT_TRUE(platform.opened.empty());
  passGate();
  EXPECT_EQ(platform.opened, std::vector<std::string>{linkOf(2)});
  EXPECT_EQ(lineCount("open " + linkOf(2)), 1);
  EXPECT_EQ(gate(), nullptr);

  tap(at("ourApps1m1"));
  ASSERT_NE(gate(), nullptr);
  // Closing the gate opens nothing and uses nothing up: the same slot brings up a gate again, and
  // passing that one opens the store page.
  tap(gate()->child("gateClose"));
  EXPECT_EQ(gate(), nullptr);
  tap(at("ourApps1m1"));
  passGate();
  EXPECT_EQ(platform.opened.back(), session->root().settings().storePage);
}

TEST_F(ExitPanelTest, AWrongKeyRestsTheGateForTenSecondsAlsoWhenItIsOpenedAgain) {
  start();
  session->stage().keyDown("back");
  tap(at("ourApps1m1"));
  std::string asked = gate()->challenge();
  // A key other than the first number asked for is wrong. If the challenge starts with "one", key
  // 2 is pressed, otherwise key 1.
  int wrong = asked.rfind("one", 0) == 0 ? 2 : 1;
  tap(gate()->child("key" + std::to_string(wrong)));
  ASSERT_NE(gate(), nullptr);
  EXPECT_TRUE(gate()->resting());
  tap(gate()->child("gateClose"));
  tap(at("ourApps1m1"));
  ASSERT_NE(gate(), nullptr);
  // The rest belongs to more than one gate object: closing the gate and opening a new one does not
  // end it.
  EXPECT_TRUE(gate()->resting());
  EXPECT_EQ(gate()->challenge(), "");
  nlohmann::json fields;
  gate()->describeFields(fields);  // as `get` shows it while it rests
  EXPECT_EQ(fields["resting"], true);
  // A key pressed during the rest must neither end it nor count as an answer.
  tap(gate()->child("key1"));
  EXPECT_TRUE(gate()->resting());
  // Turns the rest time into ticks and adds one to get past its end.
  ticks(int(shell::ParentalGate::kRestMs / 1000 * engine::kFramesPerSecond) + 1);
  ASSERT_FALSE(gate()->resting());
  // The gate opened without numbers must have some by now. With an empty challenge passGate would
  // press no key, and the check of the opened address would fail.
  passGate();
  EXPECT_EQ(platform.opened, std::vector<std::string>{session->root().settings().storePage});
}

// A gate left part-way starts over: when the screen beneath changes while it shows (a clip's
// jump at the end of its animation), it closes, and the next one asks from its first number.
TEST_F(ExitPanelTest, AGateLeftPartWayStartsOverWhenTheSceneChanges) {
  start();
  ASSERT_TRUE(settle());
  session->stage().keyDown("back");
  release(at("demo1Ax"));
  ASSERT_NE(gate(), nullptr);
  std::vector<int> numbers = asked();
  ASSERT_EQ(numbers.size(), 4u);
  for (int i = 0; i < 3; ++i) tapKey(numbers[size_t(i)]);
  ASSERT_EQ(gate()->entered(), 3);
  session->root().gotoAndStop(2, app::nameOf(app::SceneId::Home));
  EXPECT_EQ(gate(), nullptr);
  ASSERT_TRUE(panel().visible());
  release(at("demo1Ax"));
  ASSERT_NE(gate(), nullptr);
  EXPECT_EQ(gate()->entered(), 0);
  EXPECT_NE(asked(), numbers);
  tapKey(numbers[3]);
  EXPECT_TRUE(platform.opened.empty());
}

// Each gate asks for other numbers than the one before it, even when the random source would
// give the same again: here it is set back to one seed before each gate opens.
TEST_F(ExitPanelTest, EachGateAsksForOtherNumbersThanTheOneBefore) {
  start();
  session->stage().keyDown("back");
  std::vector<int> before;
  for (int i = 0; i < 4; ++i) {
    session->runtime().random().reseed(7);
    tap(at("ourApps1m1"));
    ASSERT_NE(gate(), nullptr);
    EXPECT_NE(asked(), before) << "gate " << i + 1;
    before = asked();
    tap(gate()->child("gateClose"));
  }
}

// A child tapping around on the gate, however long, opens nothing; each wrong key or a tap
// beside the card closes it, and tapping a slot brings it back.
TEST_F(ExitPanelTest, TappingAroundNeverPassesTheGate) {
  start();
  ASSERT_TRUE(settle());
  session->stage().keyDown("back");
  // The taps follow from a fixed start value. 3000 of them at four a second make 12.5 minutes of
  // app time.
  engine::Random dice(3);
  int gatesOpened = 0;
  for (int i = 0; i < 3000; ++i) {
    ticks(6);  // four taps a second
    if (!gate()) {
      // Goes round the three slots, so that the gate is tried in front of each link.
      tap(at("demo" + std::to_string(1 + i % 3) + "Ax"));
      ++gatesOpened;
      continue;
    }
    engine::Point p{dice.next() * 1280, dice.next() * 720};
    if (dice.next() < 0.7) {  // mostly on the keypad
      // A number from 0 up to but not including 1 gives keys 1 to 9: 0.5 gives 1 + int(4.5), which
      // is key 5.
      auto& key = gate()->child("key" + std::to_string(1 + int(dice.next() * 9)));
      p = centreOf(key);
    }
    session->stage().pointerDown(p);
    session->stage().pointerUp(p);
  }
  // Guards against an empty success: if the gate had hardly ever come up, finding nothing opened
  // would prove little.
  EXPECT_GT(gatesOpened, 100);
  EXPECT_TRUE(platform.opened.empty());
  EXPECT_EQ(lineCount("open "), 0);
  EXPECT_TRUE(panel().visible());
}

// A wrong key rests the keypad; a gate opened while it rests has drawn no numbers and asks for
// none (its fields included, as the driver prints them).
TEST_F(ExitPanelTest, AGateOpenedWhileTheKeypadRestsAsksForNoNumbers) {
  start();
  ASSERT_TRUE(settle());
  session->stage().keyDown("back");
  tap(at("demo1Ax"));
  ASSERT_NE(gate(), nullptr);
  const std::vector<std::string> names = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
  std::string first = gate()->challenge().substr(0, gate()->challenge().find(','));
  // Picks the key after the right one. "one" is at index 0 and gives 2, "eight" gives 9, and
  // "nine" gives 10, which the next line turns into key 1.
  int wrong = int(std::find(names.begin(), names.end(), first) - names.begin()) % 9 + 2;
  tap(gate()->child("key" + std::to_string(wrong > 9 ? 1 : wrong)));
  // Works whether or not the wrong key has closed the gate already.
  if (gate()) tap(gate()->child("gateClose"));
  tap(at("demo1Ax"));
  ASSERT_NE(gate(), nullptr);
  EXPECT_TRUE(gate()->resting());
  EXPECT_EQ(gate()->challenge(), "");
  nlohmann::json fields;
  gate()->describeFields(fields);
  EXPECT_EQ(fields["challenge"], "");
}

// Every kind of bad input a server can send, each from the real server on 127.0.0.1: the panel
// still opens, closes and quits at once; a failing picture shows the error text, a failing
// link keeps its text from the art; nothing but http(s) opens; nothing fails.
struct BadInput {
  const char* name;
  int what;  // 0: slot 1's picture, 1: slot 1's link text
  std::function<promo::Response()> response;
  bool answers;           // the server ends its answer soon (settle can wait for it)
  const char* linkShown;  // the text of textA1 afterwards; nullptr: its art text
};

// Adds the parameter to the fixture, so the cases use the same server, session and helpers as the
// plain tests.
class ExitPanelBadInput : public ExitPanelTest, public testing::WithParamInterface<BadInput> {};

TEST_P(ExitPanelBadInput, LeavesThePanelWorking) {
  const BadInput& c = GetParam();
  server.route(c.what == 0 ? picturePath(1) : textPath(1), c.response());
  // The other pictures never come, so that the info box shows what slot 1 reported.
  promo::Response silent;
  silent.silent = true;
  server.route(picturePath(2), silent);
  server.route(picturePath(3), silent);
  start("", 1);
  std::string artText = SPROUT_STORE_PAGE;
  auto request = c.what == 0 ? panel().pictureRequests[0] : panel().linkRequests[0];
  if (c.answers) {
    ASSERT_TRUE(tickUntil([&] { return !request->running() && !panel().linkRequests[0]->running(); }))
        << c.name;
  } else {
    ASSERT_TRUE(tickUntil([&] {
      auto& links = panel().linkRequests;
      return (c.what == 1 || !links[0]->running()) && !links[1]->running() && !links[2]->running();
    }));
    EXPECT_TRUE(request->running()) << "still waiting";
  }
  if (c.what == 0 && c.answers) {
    EXPECT_EQ(text("infoBox"), kPictureError) << c.name;
    EXPECT_TRUE(panel().pictureRequests[0]);
    EXPECT_FALSE(panel().pictures[0]);
  }
  EXPECT_EQ(text("textA1"), c.linkShown ? std::string(c.linkShown) : artText);
  // The main thread never ran a network call: every report came from the worker.
  EXPECT_EQ(platform.network.reportingThreads().count(std::this_thread::get_id()), 0u);

  openPanel();
  EXPECT_TRUE(panel().visible());
  press(at("button_No"));
  EXPECT_FALSE(panel().visible());
  openPanel();
  release(at("demo1Ax"));
  if (gate()) passGate();
  for (const auto& url : platform.opened) EXPECT_TRUE(engine::isWebAddress(url)) << url;
  press(at("button_yes"));
  EXPECT_TRUE(session->runtime().quitRequested());
  for (const auto& line : log.lines) {
    bool refusal = line.find("only http and https addresses open") != std::string::npos;
    bool markup = line.rfind("fail text textA1", 0) == 0;
    EXPECT_TRUE(line.rfind("fail", 0) != 0 || refusal || markup) << c.name << ": " << line;
  }
}

// Sends 3 MiB whatever length it announces, so claiming(900) delivers thousands of times more than
// it promised. The case without a length reuses the body and drops the announcement.
promo::Response claiming(int length) {
  promo::Response r = body(std::string(3 << 20, '\xff'));
  r.length = promo::Response::Length::Announced;
  r.announced = size_t(length);
  return r;
}

// A bad picture must leave the link text of its slot alone, so those rows expect the normal link.
// In the link rows nullptr means the text from the art stays. The javascript text and the unclosed
// markup do get into the field, and are stopped when the slot is tapped.
INSTANTIATE_TEST_SUITE_P(
    FromTheServer, ExitPanelBadInput,
    testing::Values(
        BadInput{"picture404", 0, [] { return status(404); }, true, "https://apps.example.org/app1"},
        BadInput{"picture500", 0, [] { return status(500); }, true, "https://apps.example.org/app1"},
        BadInput{"silentPicture", 0, [] { promo::Response r; r.silent = true; return r; }, false,
                 "https://apps.example.org/app1"},
        BadInput{"pictureOneByteASecond", 0, [] { promo::Response r = body(pictureBytes(48, 36, "jpeg")); r.msPerByte = 1000; return r; },
                 false, "https://apps.example.org/app1"},
        BadInput{"pictureFarLargerThanAnnounced", 0, [] { return claiming(900); }, true, "https://apps.example.org/app1"},
        BadInput{"pictureWithNoLength", 0, [] { promo::Response r = claiming(0); r.length = promo::Response::Length::None; return r; },
                 true, "https://apps.example.org/app1"},
        BadInput{"randomBytes", 0, [] { return body(std::string(5000, '\x5a')); }, true, "https://apps.example.org/app1"},
        BadInput{"hugeJpegHeader", 0, [] { return body(jpegClaiming(30000, 30000)); }, true,
                 "https://apps.example.org/app1"},
        BadInput{"truncatedPng", 0, [] { std::string png = pictureBytes(64, 64, "png"); return body(png.substr(0, png.size() / 2)); },
                 true, "https://apps.example.org/app1"},
        BadInput{"redirectToAFile", 0, [] { return redirect("file:///etc/passwd"); }, true, "https://apps.example.org/app1"},
        BadInput{"linkRedirectToAFile", 1, [] { return redirect("file:///etc/passwd"); }, true, nullptr},
        BadInput{"javascriptLink", 1, [] { return body("javascript:alert(1)"); }, true, "javascript:alert(1)"},
        BadInput{"megabyteLink", 1, [] { return body(std::string(1 << 20, 'a')); }, true, nullptr},
        BadInput{"unclosedMarkup", 1, [] { return body("<b>https://apps.example.org/x"); }, true,
                 "<b>https://apps.example.org/x"},
        BadInput{"silentLink", 1, [] { promo::Response r; r.silent = true; return r; }, false, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExitPanelTest, ABadPictureShowsTheErrorTextAndANonWebLinkIsRefusedWithOneLine) {
  server.route(picturePath(1), body(jpegClaiming(30000, 30000)));
  server.route(textPath(1), body("javascript:alert(1)"));
  start();
  ASSERT_TRUE(tickUntil([&] { return text("textA1") == "javascript:alert(1)" && session->runtime().settleNetwork(0ms); }));
  EXPECT_FALSE(panel().pictures[0]);
  session->stage().keyDown("back");
  release(at("demo1Ax"));
  EXPECT_EQ(gate(), nullptr);  // nothing to ask a grown-up: it is refused at once
  EXPECT_EQ(lineCount("fail fl_ClickToGoToWebPage1: not opening 'javascript:alert(1)'"), 1);
  EXPECT_TRUE(platform.opened.empty());
}

// A slot offers its link text as it arrived, only its ends trimmed (a text file ends with a line
// break). One holding anything but printable ASCII, or a space, is refused at once with one line
// that shows it escaped: a character that turns the text round, a NUL (which must not join the
// words beside it), bad UTF-8.
TEST_F(ExitPanelTest, OnlyAPlainAddressReachesTheGate) {
  struct Case {
    std::string link;
    const char* shown;  // the address as the refusal shows it; nullptr: it reaches the gate
  };
  const std::vector<Case> cases = {
      {linkOf(1) + "\r\n", nullptr},
      {" \t" + linkOf(1) + " \n", nullptr},
      {"http://127.0.0.1/\u202egnp.exe\n", "'http://127.0.0.1/\\xe2\\x80\\xaegnp.exe'"},
      {"<b>https://apps.example.org/&#x202e;exe</b>", "'https://apps.example.org/\\xe2\\x80\\xaeexe'"},
      {std::string("https://apps.example.org/ok") + '\0' + "evil", "'https://apps.example.org/ok\\xef\\xbf\\xbdevil'"},
      {"https://apps.example.org/\xff", "'https://apps.example.org/\\xef\\xbf\\xbd'"},
      {"https://apps.example.org/a b\n", "'https://apps.example.org/a b'"},
  };
  for (const Case& c : cases) {
    server.route(textPath(1), body(c.link));
    log.lines.clear();
    start();
    ASSERT_TRUE(settle());
    session->stage().keyDown("back");
    release(at("demo1Ax"));
    if (!c.shown) {
      ASSERT_NE(gate(), nullptr) << c.link;
      EXPECT_EQ(gate()->address(), linkOf(1));
      continue;
    }
    EXPECT_EQ(gate(), nullptr) << c.link;
    EXPECT_EQ(lineCount("fail fl_ClickToGoToWebPage1: not opening " + std::string(c.shown) +
                        ": only http and https addresses open, in printable ASCII with no space"),
              1)
        << c.link;
    EXPECT_TRUE(platform.opened.empty());
  }
}

TEST_F(ExitPanelTest, WithNoServerThePanelOpensClosesAndQuits) {
  // No server can be reached on port 0, so all the requests fail and settle returns soon.
  start("http://127.0.0.1:0");
  ASSERT_TRUE(settle());
  EXPECT_EQ(text("infoBox"), kPictureError);
  session->stage().keyDown("back");
  EXPECT_TRUE(panel().visible());
  press(at("button_No"));
  EXPECT_FALSE(panel().visible());
  session->stage().keyDown("back");
  press(at("button_yes"));
  EXPECT_TRUE(session->runtime().quitRequested());
}

// Three seconds after the child reaches a screen where BACK opens the panel, the hint's hand
// taps the play sign, the resting hand hidden meanwhile; then it rests again.
TEST_F(ExitPanelTest, TheHintPlaysOnceAfterTheFirstMenuAppears) {
  host::Options options;
  options.promoBase = "http://127.0.0.1:0";
  session = std::make_unique<host::Session>(options, log, platform);
  while (session->root().currentFrameLabel() != app::kExitPanelLabel) session->runtime().tick();
  auto& hint = panel().child<engine::MovieClip>("h1nt1xxx2");
  auto& hand = at("h1nt12");
  int waited = 0;
  while (!hint.playing() && waited < 500) ticks(1), ++waited;
  EXPECT_EQ(waited, shell::PanelHintStarter::kStartFrame - 1);  // the starter's frame 74
  EXPECT_FALSE(hand.visible());
  while (hint.currentFrame() < shell::PanelHintHand::kShowHandFrame - 1) ticks(1);
  EXPECT_FALSE(hand.visible());
  ticks(1);
  EXPECT_TRUE(hand.visible());
  ticks(shell::PanelHintHand::kFrames);
  EXPECT_EQ(hint.currentFrame(), 1);
  EXPECT_FALSE(hint.playing());
  EXPECT_TRUE(hand.visible());
  EXPECT_EQ(lineCount("fail"), 0);
}

TEST(PanelHint, WithNoExitPanelTheStarterOnlyStops) {
  app_test::RecordedLines log;
  app_test::NoPlatform platform;
  engine::Runtime runtime(log, platform);
  auto root = std::make_shared<engine::MovieClip>("Bare", engine::TimelineBuilder(1).build());
  runtime.stage().addChild(root);
  auto starter = std::make_shared<shell::PanelHintStarter>();
  root->addChild(starter);
  starter->enterFirstFrame();
  for (int i = 0; i < 100; ++i) runtime.tick();
  EXPECT_EQ(starter->currentFrame(), shell::PanelHintStarter::kStartFrame);
  EXPECT_FALSE(starter->playing());
  EXPECT_TRUE(log.lines.empty());
}

}  // namespace
