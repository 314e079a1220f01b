// The window's pure parts: the letterbox both ways, the layout round a banner, the frame
// schedule, key names and the addresses the browser may be given.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

#include "host/sdl/desktop_platform.h"
#include "host/sdl/frame_pacer.h"
#include "host/sdl/sdl_keys.h"
#include "host/window_layout.h"

namespace host {
namespace {

struct LetterboxCase {
  int width, height;
  double scale, dx, dy;
};

class LetterboxFit : public testing::TestWithParam<LetterboxCase> {};

TEST_P(LetterboxFit, CentresTheLargestStageThatFits) {
  const auto& c = GetParam();
  Letterbox box = Letterbox::fit(c.width, c.height);
  EXPECT_DOUBLE_EQ(box.scale, c.scale);
  EXPECT_DOUBLE_EQ(box.dx, c.dx);
  EXPECT_DOUBLE_EQ(box.dy, c.dy);
  // No bar is a bar of +0, never -0, which the driver would print: the same on every processor.
  EXPECT_FALSE(std::signbit(box.dx));
  EXPECT_FALSE(std::signbit(box.dy));
  // The stage's far corner lands inside the window, on its edge in the direction that binds.
  double right = box.dx + 1280 * box.scale, bottom = box.dy + 720 * box.scale;
  EXPECT_LE(right, c.width + 0.5);
  EXPECT_LE(bottom, c.height + 0.5);
  EXPECT_TRUE(std::abs(right - c.width) <= 1 || std::abs(bottom - c.height) <= 1);
}

INSTANTIATE_TEST_SUITE_P(Windows, LetterboxFit,
                         testing::Values(LetterboxCase{1280, 720, 1, 0, 0},        // exact
                                         LetterboxCase{2560, 1440, 2, 0, 0},       // high DPI
                                         LetterboxCase{1000, 700, 0.78125, 0, 69},  // bars above and below
                                         LetterboxCase{1600, 720, 1, 160, 0},      // bars at the sides
                                         LetterboxCase{640, 1000, 0.5, 0, 320},   // portrait
                                         // above a banner's strip: 720 times the scale is 620 once
                                         // rounded; fused into one multiply-add, the bar came out -0
                                         LetterboxCase{1280, 620, 620.0 / 720, 89, 0}),
                         [](const auto& info) {
                           return "Window" + std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST(Letterbox, WindowPixelsMapBackToStageUnits) {
  Letterbox box = Letterbox::fit(1000, 700);
  engine::Point centre = box.toStage(500, 350);
  EXPECT_NEAR(centre.x, 640, 1e-9);
  EXPECT_NEAR(centre.y, 360 - 0.25 / box.scale, 1e-9);  // 68.75 rounds to a 69-pixel bar
  engine::Point button = box.toStage(810 * box.scale, 69 + 360 * box.scale);
  EXPECT_NEAR(button.x, 810, 1e-9);
  EXPECT_NEAR(button.y, 360, 1e-9);
}

TEST(Letterbox, PointsInTheBarsHoldToTheStageEdge) {
  Letterbox box = Letterbox::fit(1600, 720);
  EXPECT_DOUBLE_EQ(box.toStage(10, 300).x, 0);
  EXPECT_DOUBLE_EQ(box.toStage(1590, 300).x, 1280);
  EXPECT_DOUBLE_EQ(box.toStage(800, -40).y, 0);
  EXPECT_DOUBLE_EQ(box.toStage(800, 9000).y, 720);
}

TEST(Letterbox, AnEmptyWindowGivesAUsableBox) {
  Letterbox box = Letterbox::fit(0, 0);
  EXPECT_GT(box.scale, 0);
  engine::Point p = box.toStage(5, 5);
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

// While a banner shows, the stage is the largest that fits above the banner's strip, and so the
// banner stands over none of it; a window whose bars leave the room already keeps its stage.
TEST(WindowLayout, ABannerTakesItsStripAndTheStageFitsAboveIt) {
  struct Case {
    int width, height;
    bool keepsItsStage;
  };
  for (Case c : {Case{1280, 720, false}, Case{1000, 700, true}, Case{2560, 1440, false}, Case{1600, 720, false},
                 Case{640, 1000, true}, Case{320, 180, false}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    WindowLayout plain = WindowLayout::of(c.width, c.height, false);
    Letterbox fit = Letterbox::fit(c.width, c.height);
    EXPECT_EQ(plain.stage.scale, fit.scale);
    EXPECT_FALSE(plain.bannerShows);
    EXPECT_FALSE(plain.bannerOnStage().holdsPoints());

    WindowLayout with = WindowLayout::of(c.width, c.height, true);
    const PixelRect& b = with.banner;
    ASSERT_TRUE(with.bannerShows);
    EXPECT_EQ(b.y + b.height, c.height);
    EXPECT_LE(std::abs(2 * b.x + b.width - c.width), 1);
    EXPECT_GT(b.height, 0);
    double right = with.stage.dx + 1280 * with.stage.scale, bottom = with.stage.dy + 720 * with.stage.scale;
    EXPECT_LE(bottom, b.y + 0.5);
    EXPECT_LE(right, c.width + 0.5);
    EXPECT_TRUE(std::abs(right - c.width) <= 1 || std::abs(bottom - b.y) <= 1);
    EXPECT_EQ(with.stage.scale == fit.scale, c.keepsItsStage);
    EXPECT_GE(with.bannerOnStage().top, 720 - 0.5 / with.stage.scale);
  }
}

constexpr double kPeriod = 1.0 / 24;

TEST(FramePacer, LateWakingDoesNotDrift) {
  // Every wake-up comes 0 to 9 ms after the tick was due; a pacer that scheduled from the wake-up
  // would lose about a tenth of its ticks.
  FramePacer pacer(100.0);
  double now = 100.0;
  int jitter = 0;
  while (now < 110.0) {
    now = pacer.nextDue() + (jitter++ % 10) * 0.001;
    pacer.takeTick(now);
  }
  EXPECT_NEAR(double(pacer.ticksTaken()), 240, 1);
}

TEST(FramePacer, NoTickBeforeItIsDueAndOneWhenItIs) {
  FramePacer pacer(0.0);
  EXPECT_FALSE(pacer.takeTick(kPeriod * 0.99));
  EXPECT_TRUE(pacer.takeTick(kPeriod));
  EXPECT_FALSE(pacer.takeTick(kPeriod * 1.5));
  EXPECT_NEAR(pacer.nextDue(), 2 * kPeriod, 1e-12);
}

TEST(FramePacer, ASmallLagIsCaughtUpOnSchedule) {
  FramePacer pacer(0.0);
  double now = 2.5 * kPeriod;  // two ticks due, within the lag allowed
  EXPECT_TRUE(pacer.takeTick(now));
  EXPECT_TRUE(pacer.takeTick(now));
  EXPECT_FALSE(pacer.takeTick(now));
  EXPECT_NEAR(pacer.nextDue(), 3 * kPeriod, 1e-12);
}

TEST(FramePacer, AStallRestartsTheScheduleInsteadOfBursting) {
  FramePacer pacer(0.0);
  pacer.takeTick(kPeriod);
  double woke = 5.0;  // the machine slept: over a hundred ticks missed
  int burst = 0;
  while (pacer.takeTick(woke)) ++burst;
  EXPECT_EQ(burst, 1);
  EXPECT_NEAR(pacer.nextDue(), woke + kPeriod, 1e-9);
}

// A still screen sleeps through ticks that change nothing: on waking it passes those due, up to
// the number that were idle, and the schedule goes on from there with no restart.
TEST(FramePacer, TicksSleptThroughArePassedOnTheSchedule) {
  FramePacer pacer(0.0);
  EXPECT_NEAR(pacer.dueAfter(23), 24 * kPeriod, 1e-12);
  EXPECT_EQ(pacer.passDue(kPeriod * 0.5, 100), 0u);
  EXPECT_EQ(pacer.passDue(10.5 * kPeriod, 100), 10u);
  EXPECT_NEAR(pacer.nextDue(), 11 * kPeriod, 1e-12);
  EXPECT_EQ(pacer.passDue(24.5 * kPeriod, 12), 12u);  // the twenty-third may change something
  EXPECT_TRUE(pacer.takeTick(24.5 * kPeriod));
  EXPECT_TRUE(pacer.takeTick(24.5 * kPeriod));  // a tick behind, caught up as before
  EXPECT_FALSE(pacer.takeTick(24.5 * kPeriod));
  EXPECT_NEAR(pacer.nextDue(), 25 * kPeriod, 1e-12);
}

struct KeyCase {
  SDL_Keycode key;
  const char* name;
};

class StageKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(StageKeys, NameTheKeyAsTheStageKnowsIt) { EXPECT_EQ(stageKeyName(GetParam().key), GetParam().name); }

INSTANTIATE_TEST_SUITE_P(Keys, StageKeys,
                         testing::Values(KeyCase{SDLK_ESCAPE, "back"}, KeyCase{SDLK_BACKSPACE, "back"},
                                         KeyCase{SDLK_AC_BACK, "back"}, KeyCase{SDLK_MENU, "menu"},
                                         KeyCase{SDLK_APPLICATION, "menu"}, KeyCase{SDLK_F1, "menu"},
                                         KeyCase{SDLK_a, "a"}, KeyCase{SDLK_SPACE, "space"},
                                         KeyCase{SDLK_RETURN, "return"}, KeyCase{SDLK_F2, "f2"}),
                         [](const auto& info) {
                           std::string name;
                           for (char c : std::string(SDL_GetKeyName(info.param.key))) {
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           }
                           return name;
                         });

struct AddressCase {
  const char* name;
  const char* url;
  bool opens;
};

class WebAddresses : public testing::TestWithParam<AddressCase> {};

TEST_P(WebAddresses, OnlyPlainHttpAndHttpsOpen) { EXPECT_EQ(engine::isWebAddress(GetParam().url), GetParam().opens); }

INSTANTIATE_TEST_SUITE_P(Addresses, WebAddresses,
                         testing::Values(AddressCase{"StorePage", "https://play.google.com/store/apps/dev?id=0", true},
                                         AddressCase{"LocalServer", "http://127.0.0.1:8765/promo", true},
                                         AddressCase{"UpperCaseScheme", "HTTPS://example.org/", true},
                                         AddressCase{"NoHost", "https://", false},
                                         AddressCase{"LocalFile", "file:///etc/passwd", false},
                                         AddressCase{"Script", "javascript:alert(1)", false},
                                         AddressCase{"StoreScheme", "market://details?id=x", false},
                                         AddressCase{"AnOption", "--help", false},
                                         AddressCase{"WithASpace", "https://a.org/ x", false},
                                         AddressCase{"WithANewline", "https://a.org/\nrm", false},
                                         AddressCase{"WithATab", "https://a.org/\tx", false},
                                         AddressCase{"WithADelete", "https://a.org/\x7f", false},
                                         AddressCase{"RightToLeftOverride", "http://127.0.0.1/\u202egnp.exe", false},
                                         AddressCase{"ReplacementCharacter", "https://a.org/\ufffd", false},
                                         AddressCase{"LatinLetter", "https://caf\xc3\xa9.org/", false},
                                         AddressCase{"EveryPrintableAsciiPunctuation", "https://a.org/!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~", true},
                                         AddressCase{"Empty", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace host
