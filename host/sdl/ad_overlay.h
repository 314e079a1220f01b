#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "host/window_layout.h"

namespace shell {
class SimulatedAds;
}

namespace host {

// The simulated advertising client's test ads, drawn over the window as a device draws real
// ones over the app: a banner in its strip at the bottom centre (where the window lays the stage
// out above it), and an interstitial over everything with a large close button. What lands on
// them goes no further. Sizes follow a phone's density-independent pixels on a 640 x 360 screen.
class AdOverlay {
 public:
  // Without a simulated client it shows nothing and takes nothing.
  explicit AdOverlay(shell::SimulatedAds* ads) : ads_(ads) {}

  // The window pixels it covers now; a partial redraw adds them to its damage.
  std::vector<PixelRect> areas(int width, int height) const;
  // Whether its look has changed since the last draw.
  bool changed() const;
  void draw(cairo_t* cr, int width, int height);

  // A press at window pixel (x, y): true when the overlay took it. On the interstitial's close
  // button it closes the interstitial.
  bool press(double x, double y, int width, int height);
  // A key while the interstitial shows is the interstitial's: BACK closes it, as on a phone.
  bool key(const std::string& name);

  // The close button's centre and radius, in window pixels.
  struct Circle {
    double x, y, radius;
  };
  static Circle closeButton(int width, int height);

 private:
  bool bannerShowing() const;
  bool interstitialShowing() const;

  shell::SimulatedAds* ads_;
  bool drawnBanner_ = false;
  bool drawnInterstitial_ = false;
};

}  // namespace host
