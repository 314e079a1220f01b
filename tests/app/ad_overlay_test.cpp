// The window's drawing of the simulated test ads, and the presses and keys they take.
#include <gtest/gtest.h>

#include <cairo.h>

#include "host/options.h"
#include "host/sdl/ad_overlay.h"
#include "host/session.h"
#include "shell/root_timeline.h"
#include "shell/simulated_ads.h"
#include "tests/app/app_session.h"

namespace host {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

class AdOverlayTest : public ::testing::Test {
 protected:
  // The dereference needs a simulated client to exist, which is why scripted() asks for "sim"; the
  // overlay gets the address of that same client, so what a test does to ads_ is what the overlay
  // draws.
  AdOverlayTest() : session_(scripted(), log_, platform_), ads_(*session_.simulatedAds()), overlay_(&ads_) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  }
  ~AdOverlayTest() override { cairo_surface_destroy(surface_); }

  // Static because it runs in the initialiser list, before any member has been constructed.
  static Options scripted() {
    Options o;
    o.headless = true;
    o.ads = "sim";
    return o;
  }

  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) session_.runtime().tick();
  }

  // Draws the overlay over a black window; the colour it leaves at (x, y), as 0xRRGGBB.
  uint32_t drawnAt(int x, int y) {
    cairo_t* cr = cairo_create(surface_);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    overlay_.draw(cr, kWidth, kHeight);
    cairo_destroy(cr);
    // Cairo may hold drawing back, so the surface is flushed before its memory is read directly.
    cairo_surface_flush(surface_);
    // The stride counts bytes, so the row is found on the byte pointer, before the cast to 32-bit
    // pixels; the mask then drops the alpha byte.
    auto* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
  }

  // Order matters here: the session takes the log and the platform, ads_ refers to the session's
  // client and overlay_ points to it, so each is built after what it uses and destroyed before it.
  app_test::RecordedLines log_;
  app_test::NoPlatform platform_;
  Session session_;
  shell::SimulatedAds& ads_;
  AdOverlay overlay_;
  cairo_surface_t* surface_;
};

TEST_F(AdOverlayTest, TheBannerStandsAtTheBottomCentreAndTakesItsPresses) {
  // Runs past the start-up, during which a banner would stay hidden.
  tick(200);
  EXPECT_TRUE(overlay_.areas(kWidth, kHeight).empty());
  EXPECT_FALSE(overlay_.press(640, 700, kWidth, kHeight));
  ads_.handOverBanner();
  // The view handed over is taken from the queue on the next tick, not inside the call.
  tick();
  ASSERT_TRUE(overlay_.changed());
  PixelRect banner = bannerStrip(kWidth, kHeight);
  EXPECT_EQ(banner.x + banner.width / 2, kWidth / 2);
  EXPECT_EQ(banner.y + banner.height, kHeight);
  ASSERT_EQ(overlay_.areas(kWidth, kHeight).size(), 1u);
  EXPECT_EQ(overlay_.areas(kWidth, kHeight)[0].y, banner.y);

  EXPECT_EQ(drawnAt(banner.x + banner.width - 4, banner.y + 4), 0xFFFFFFu);
  EXPECT_EQ(drawnAt(banner.x - 4, banner.y + 4), 0x000000u);
  // The draws in drawnAt have cleared the mark that the banner's arrival set.
  EXPECT_FALSE(overlay_.changed());
  EXPECT_TRUE(overlay_.press(banner.x + 10, banner.y + 10, kWidth, kHeight));
  EXPECT_FALSE(overlay_.press(banner.x + 10, banner.y - 10, kWidth, kHeight));

  // Hiding needs no tick: the overlay reports the change and gives up the area at once.
  session_.root().hideBanner();
  EXPECT_TRUE(overlay_.changed());
  EXPECT_TRUE(overlay_.areas(kWidth, kHeight).empty());
  EXPECT_FALSE(overlay_.press(banner.x + 10, banner.y + 10, kWidth, kHeight));
}

// The interstitial covers the whole window and takes every press and key; only its close
// button, or BACK, closes it.
TEST_F(AdOverlayTest, TheInterstitialTakesEverythingUntilItsCloseButton) {
  tick(200);
  ads_.setInterstitialLoaded(true);
  session_.root().showInterstitial();
  ASSERT_TRUE(ads_.interstitialShowing());
  ASSERT_EQ(overlay_.areas(kWidth, kHeight).size(), 1u);
  EXPECT_EQ(overlay_.areas(kWidth, kHeight)[0].width, kWidth);
  EXPECT_NE(drawnAt(4, 4), 0x000000u);
  AdOverlay::Circle close = AdOverlay::closeButton(kWidth, kHeight);
  // Seven tenths of the radius left of the centre is still inside the circle: with a radius of 30,
  // 21 pixels.
  EXPECT_EQ(drawnAt(int(close.x - close.radius * 0.7), int(close.y)), 0xFFFFFFu);
  EXPECT_GE(close.radius * 2, 48) << "a finger's width";

  EXPECT_TRUE(overlay_.press(kWidth / 2.0, kHeight / 2.0, kWidth, kHeight));
  EXPECT_TRUE(overlay_.key("menu"));
  EXPECT_TRUE(ads_.interstitialShowing());
  // A press exactly one radius from the centre still counts as on the button.
  EXPECT_TRUE(overlay_.press(close.x + close.radius, close.y, kWidth, kHeight));
  EXPECT_FALSE(ads_.interstitialShowing());
  EXPECT_TRUE(overlay_.changed());

  // Showing an ad uses it up, so another is loaded before BACK is tried.
  ads_.setInterstitialLoaded(true);
  session_.root().showInterstitial();
  EXPECT_TRUE(overlay_.key("back"));
  EXPECT_FALSE(ads_.interstitialShowing());
  // With no ad left showing, BACK is not taken.
  EXPECT_FALSE(overlay_.key("back"));
}

TEST(AdOverlay, WithoutASimulatedClientShowsAndTakesNothing) {
  AdOverlay overlay(nullptr);
  EXPECT_TRUE(overlay.areas(kWidth, kHeight).empty());
  EXPECT_FALSE(overlay.changed());
  EXPECT_FALSE(overlay.press(640, 700, kWidth, kHeight));
  EXPECT_FALSE(overlay.key("back"));
}

}  // namespace
}  // namespace host
