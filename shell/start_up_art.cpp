#include "shell/start_up_art.h"

#include <cmath>
#include <numbers>

#include "shell/scenery_art.h"
#include "shell/shell_art.h"

namespace shell::art {

namespace {

using engine::Transform;

// The frame, counted from the start-up's first, on which the pieces begin to settle.
constexpr int kSettleFrom = 66;
// The frames of one cycle of the seedling's sway and of a balloon's sway, and the steps of a
// sparkle's turn.
constexpr int kSwayFrames = 30;
constexpr int kBalloonSwayFrames = 36;
constexpr int kTwinkleSteps = 11;

struct BalloonFlight {
  uint32_t rgb;
  double x;
  int from;
  double rise;  // units a frame
};

constexpr BalloonFlight kBalloons[] = {
    {0xFF5C7C, 170, 0, 14}, {0xFFB81C, 1090, 4, 15}, {0x8E6CFF, 330, 14, 17}, {0x2EC4A0, 960, 20, 19}};

struct Twinkle {
  engine::Point at;
  uint32_t rgb;
  double radius;
  int from;
};

constexpr Twinkle kTwinkles[] = {{{350, 120}, 0xFFFFFF, 34, 32}, {{930, 110}, 0xFFE45C, 40, 35},
                                 {{300, 270}, 0xFFE45C, 28, 39}, {{985, 255}, 0xFFFFFF, 30, 42},
                                 {{520, 70}, 0xFFFFFF, 22, 46},  {{790, 300}, 0xFFE45C, 24, 49}};

}  // namespace

void placeStartUp(engine::TimelineBuilder& root, int first, int last) {
  int settle = last - first - kSettleFrom;
  auto settling = [settle](int n) { return std::clamp(double(n - kSettleFrom) / settle, 0.0, 1.0); };

  root.place(0, "", first, last, engine::make<StartUpArt>());

  engine::Placement sun{3, "", first, last, engine::make<TurningSun>(), {}, {}};
  sun.motion = [](int n) {
    double up = easeOut(n / 30.0);
    return Transform{kSunSpot.x, std::lerp(545, kSunSpot.y, up), 1, 1, 0, 1};
  };
  root.place(sun);

  for (int i = 0; i < 3; ++i) {
    double speed = 0.9 + 0.3 * i, width = kCloudWidths[i];
    engine::Point spot = kCloudSpots[i];
    engine::Placement cloud{4 + i, "", first, last, [width] { return std::make_shared<Cloud>(width); }, {},
                            {}};
    // Drifting into their places on the menu by a step every other frame: as slow as they go,
    // they look as smooth, and each is redrawn half as often.
    cloud.motion = [spot, speed, span = last - first](int n) {
      double still = 2 * std::ceil((span - n) / 2.0);
      return Transform{spot.x - still * speed, spot.y, 1, 1, 0, 1};
    };
    root.place(cloud);
  }

  constexpr int kRainbowFrom = 34;
  engine::Placement rainbow{7, "", first + kRainbowFrom, last, [] { return shapeOf(drawRainbow); }, {}, {}};
  // It rises from behind the far hills rather than growing, so that it is drawn once and moved.
  rainbow.motion = [settling](int n) {
    double rise = popOut(n / 14.0);
    return Transform{640, 580 + 360 * (1 - rise), 1, 1, 0, 1 - std::min(1.0, settling(n + kRainbowFrom) * 1.6)};
  };
  root.place(rainbow);

  root.place(8, "", first, last, [] { return shapeOf(drawFarHills); });
  // The mascot's knoll sinks back into the far hills as the mascot hops to its corner.
  engine::Placement knoll{9, "", first, last, [] { return shapeOf(drawKnoll); }, {}, {}};
  knoll.motion = [settling](int n) { return Transform{640, 506 + 140 * easeIn(settling(n)), 1, 1, 0, 1}; };
  root.place(knoll);
  root.place(10, "", first, last, [] { return shapeOf(drawNearHills); });

  engine::Placement seedling{11, "", first, last, engine::make<SproutingSeedling>(), {}, {}};
  seedling.motion = [settling](int n) {
    double t = settling(n);
    // By whole degrees, from the frame within its cycle: the sway comes back to the same few
    // tilts, each drawn once and copied after.
    double sway = std::round((1 - t) * 3 * std::sin((n % kSwayFrames) * 2 * std::numbers::pi / kSwayFrames));
    double scale = std::lerp(1, kMascotScale, t);
    double x = std::lerp(640, kMascotSpot.x, easeOut(t)), y = std::lerp(486, kMascotSpot.y, easeIn(t));
    return Transform{x, y, scale, scale, sway, 1};
  };
  root.place(seedling);

  for (size_t i = 0; i < std::size(kBalloons); ++i) {
    const BalloonFlight flight = kBalloons[i];
    engine::Placement balloon{12 + int(i), "", first + flight.from, last,
                              [rgb = flight.rgb] {
                                auto shape = std::make_shared<engine::Shape>();
                                drawBalloon(shape->graphics(), rgb);
                                return shape;
                              },
                              {}, {}};
    balloon.motion = [flight, i](int n) {
      // Tilted by steps of two degrees, from the frame within its cycle: seven tilts over the
      // flight.
      double phase = (n % kBalloonSwayFrames) * 2 * std::numbers::pi / kBalloonSwayFrames + i;
      double x = flight.x + 18 * std::sin(phase), y = 860 - n * flight.rise;
      return Transform{x, y, 1, 1, 2 * std::round(3 * std::sin(phase + 0.8)), 1};
    };
    root.place(balloon);
  }

  constexpr int kWordFrom = 28;
  engine::Placement word{30, "", first + kWordFrom, last, engine::make<SproutTitle>(), {}, {}};
  // The name drops in from above and bounces to rest rather than growing, so that its rimmed
  // letters are drawn once, moved while they fall and then left still until they shrink into
  // their place on the menu.
  word.motion = [settling](int n) {
    double t = settling(n + kWordFrom);
    double scale = std::lerp(1, kTitleScale, easeOut(t));
    double y = std::lerp(-160, 180, popOut(n / 12.0));
    return Transform{640, std::lerp(y, kTitleSpot.y, easeOut(t)), scale, scale, 0, 1};
  };
  root.place(word);

  for (size_t i = 0; i < std::size(kTwinkles); ++i) {
    const Twinkle twinkle = kTwinkles[i];
    engine::Placement sparkle{20 + int(i), "", first + twinkle.from, first + kSettleFrom + 4,
                              [twinkle] {
                                auto shape = std::make_shared<engine::Shape>();
                                drawSparkle(shape->graphics(), twinkle.rgb, twinkle.radius);
                                return shape;
                              },
                              {}, {}};
    sparkle.motion = [twinkle, i](int n) {
      double end = kSettleFrom + 4 - twinkle.from;
      // A quarter turn, which shows the four-pointed star as it was, and two twinkles each
      // cycle, a step every other frame: from its second cycle on a sparkle shows poses it
      // showed in its first. It pops in by the same steps and fades out rather than shrinking,
      // so that its first and last frames add few poses to draw.
      int step = n / 2 % kTwinkleSteps;
      double twinkling = 0.8 + 0.2 * std::sin(step * 4 * std::numbers::pi / kTwinkleSteps + i);
      double size = popOut(2 * (n / 2) / 8.0) * twinkling;
      double fade = std::clamp((end - n) / 4.0, 0.0, 1.0);
      return Transform{twinkle.at.x, twinkle.at.y, size, size, step * 90.0 / kTwinkleSteps, fade};
    };
    root.place(sparkle);
  }
}

}  // namespace shell::art
