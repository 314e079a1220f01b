/*
 * Draws the test ads over the finished stage and keeps the presses and keys that belong to them.
 * What shows is asked of the simulated client each time; the overlay itself remembers just what it
 * last drew. The window asks changed() before it draws, redraws everything if an ad came or went,
 * and then calls draw(), which brings that memory up to date. Presses are tested against the same
 * geometry the drawing uses, so a change of layout moves both.
 */
#include "host/sdl/ad_overlay.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "shell/simulated_ads.h"

namespace host {

namespace {

void setColour(cairo_t* cr, uint32_t rgb, double alpha = 1) {
  cairo_set_source_rgba(cr, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha);
}

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Without a fresh sub-path, cairo would join the first arc to any current point with a line. The
  // straight sides come from that same joining, between one arc and the next.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// Text of `size` pixels, centred on (cx, cy).
void centredText(cairo_t* cr, const char* text, double size, bool bold, uint32_t rgb, double cx, double cy) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string("Andika");
  // An absolute size is in pixels, not points, so the text keeps its proportion to the shapes
  // whatever the font resolution.
  pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
  pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_layout_set_font_description(layout, font);
  pango_layout_set_text(layout, text, -1);
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  setColour(cr, rgb);
  cairo_move_to(cr, cx - w / 2.0, cy - h / 2.0);
  pango_cairo_show_layout(cr, layout);
  // Drops the point the text was placed at; otherwise the close button's circle, drawn next with a
  // bare arc, would start with a line from there.
  cairo_new_path(cr);
  pango_font_description_free(font);
  g_object_unref(layout);
}

// The label every test ad carries, centred on (cx, cy).
void testAdTag(cairo_t* cr, double u, double cx, double cy) {
  const double w = 62 * u, h = 22 * u;
  roundRect(cr, cx - w / 2, cy - h / 2, w, h, 5 * u);
  setColour(cr, 0xF9A825);
  cairo_fill(cr);
  centredText(cr, "Test Ad", 13 * u, true, 0x1A1A1A, cx, cy);
}

void drawBanner(cairo_t* cr, int width, int height) {
  const double u = densityPixel(width, height);
  PixelRect r = bannerStrip(width, height);
  cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  setColour(cr, 0xFFFFFF);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, std::max(1.0, u));
  setColour(cr, 0xB0B0B0);
  cairo_stroke(cr);
  testAdTag(cr, u, r.x + 42 * u, r.y + r.height / 2.0);
  // The tag ends 73u from the left edge (42u plus half of 62u), so moving the text by about half
  // of that centres it in the space left.
  centredText(cr, "A test banner, not a real ad", 15 * u, false, 0x404040, r.x + r.width / 2.0 + 36 * u,
              r.y + r.height / 2.0);
}

void drawInterstitial(cairo_t* cr, int width, int height) {
  const double u = densityPixel(width, height);
  cairo_rectangle(cr, 0, 0, width, height);
  setColour(cr, 0x26323F);
  cairo_fill(cr);

  // A narrow window keeps a margin of 20u at each side: with u at 1, a width of 400 gives a card
  // of 360.
  const double cw = std::min(width - 40 * u, 420 * u), ch = 200 * u;
  const double cx = width / 2.0, cy = height / 2.0;
  roundRect(cr, cx - cw / 2, cy - ch / 2, cw, ch, 18 * u);
  setColour(cr, 0xFFFFFF);
  cairo_fill(cr);
  testAdTag(cr, u, cx, cy - 60 * u);
  centredText(cr, "A test interstitial", 30 * u, true, 0x26323F, cx, cy - 10 * u);
  centredText(cr, "not a real ad: close it with the X", 16 * u, false, 0x505A66, cx, cy + 40 * u);

  AdOverlay::Circle close = AdOverlay::closeButton(width, height);
  cairo_arc(cr, close.x, close.y, close.radius, 0, 2 * M_PI);
  setColour(cr, 0xFFFFFF);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 3 * u);
  setColour(cr, 0x26323F, 0.25);
  cairo_stroke(cr);
  const double arm = close.radius * 0.42;
  cairo_set_line_width(cr, 7 * u);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  setColour(cr, 0x26323F);
  cairo_move_to(cr, close.x - arm, close.y - arm);
  cairo_line_to(cr, close.x + arm, close.y + arm);
  cairo_move_to(cr, close.x + arm, close.y - arm);
  cairo_line_to(cr, close.x - arm, close.y + arm);
  cairo_stroke(cr);
}

}  // namespace

AdOverlay::Circle AdOverlay::closeButton(int width, int height) {
  const double u = densityPixel(width, height);
  return {width - 44 * u, 44 * u, 30 * u};
}

// The null test comes first, so once either of these is true, ads_ can be used without another
// check.
bool AdOverlay::bannerShowing() const { return ads_ && ads_->bannerShowing(); }
bool AdOverlay::interstitialShowing() const { return ads_ && ads_->interstitialShowing(); }

std::vector<PixelRect> AdOverlay::areas(int width, int height) const {
  if (interstitialShowing()) return {{0, 0, width, height}};
  if (bannerShowing()) return {bannerStrip(width, height)};
  return {};
}

// Compares with the last draw, so an ad that came and went between two draws is no change.
bool AdOverlay::changed() const {
  return bannerShowing() != drawnBanner_ || interstitialShowing() != drawnInterstitial_;
}

void AdOverlay::draw(cairo_t* cr, int width, int height) {
  drawnBanner_ = bannerShowing();
  drawnInterstitial_ = interstitialShowing();
  if (width <= 0 || height <= 0) return;
  cairo_save(cr);
  // The interstitial goes second because it must cover a banner showing at the same time.
  if (drawnBanner_) drawBanner(cr, width, height);
  if (drawnInterstitial_) drawInterstitial(cr, width, height);
  cairo_restore(cr);
}

// A finger is rarely exact: the close button takes presses a little beyond its rim.
bool AdOverlay::press(double x, double y, int width, int height) {
  if (interstitialShowing()) {
    Circle close = closeButton(width, height);
    // With u at 1 the rim is 30 pixels from the centre and the reach 45, just past the window's
    // top and right edges, 44 away.
    if (std::hypot(x - close.x, y - close.y) <= close.radius * 1.5) ads_->dismissInterstitial();
    // A press that misses the button is taken too, so nothing reaches the stage underneath.
    return true;
  }
  PixelRect banner = bannerStrip(width, height);
  return bannerShowing() && x >= banner.x && y >= banner.y && x < banner.x + banner.width && y < banner.y + banner.height;
}

bool AdOverlay::key(const std::string& name) {
  if (!interstitialShowing()) return false;
  // Other keys do nothing here but are still reported as taken.
  if (name == "back") ads_->dismissInterstitial();
  return true;
}

}  // namespace host
