#pragma once

#include <cstdint>

#include "engine/movie_clip.h"

// The outdoor scene that the start-up animation builds and the menus stand on: one sky, one
// row of hills, one smiling sun, clouds and the seedling mascot, drawn the same way everywhere
// so that the start-up's last frame is the menu's first.
namespace shell::art {

// Where the pieces rest once the start-up has settled; the menus show them there.
inline constexpr engine::Point kSunSpot{1000, 108};
inline constexpr engine::Point kCloudSpots[] = {{300, 92}, {880, 70}, {1150, 230}};
inline constexpr double kCloudWidths[] = {190, 150, 120};
inline constexpr engine::Point kMascotSpot{76, 652};
inline constexpr double kMascotScale = 0.55;

// Fills the whole stage with the sky, lighter towards the horizon.
void drawSky(engine::Graphics& g);
// Two rows of rolling hills along the bottom of the stage, far and near, with flowers on the
// nearer one.
void drawFarHills(engine::Graphics& g);
void drawNearHills(engine::Graphics& g);
// A round knoll in the far hills' green, its top at the origin.
void drawKnoll(engine::Graphics& g);
// A cloud centred on the origin, `width` across.
void drawCloud(engine::Graphics& g, double width);

// The sun's face (radius 54, centred on the origin) and its rays around it.
void drawSunFace(engine::Graphics& g);
void drawSunRays(engine::Graphics& g);

// The seedling's parts. The origin is where the stem leaves the soil; the leaves join the
// stem at kLeafJoin.
inline constexpr engine::Point kLeafJoin{0, -118};
void drawMound(engine::Graphics& g);
void drawStem(engine::Graphics& g);
// A leaf growing from the origin to the left or the right.
void drawLeaf(engine::Graphics& g, bool left);

// A rainbow arching over the origin, 340 units high.
void drawRainbow(engine::Graphics& g);
// A four-pointed twinkle centred on the origin.
void drawSparkle(engine::Graphics& g, uint32_t rgb, double radius);
// A balloon with its string; the knot is at the origin, the balloon above it.
void drawBalloon(engine::Graphics& g, uint32_t rgb);

// Progress curves over t in [0, 1] (clamped): popOut overshoots a little past 1 before it
// settles, for things that pop into being.
double popOut(double t);
double easeOut(double t);
double easeIn(double t);

std::shared_ptr<engine::Shape> shapeOf(void (*draw)(engine::Graphics&));

// The app's name in big round letters, each its own colour, with a white rim and a soft
// shadow; centred on the origin.
inline constexpr engine::Point kTitleSpot{640, 64};
inline constexpr double kTitleScale = 0.42;
class SproutTitle : public engine::Container {
 public:
  SproutTitle();
};

// The smiling sun, still: its rays and face drawn apart, as the turning sun's are, so that a menu
// shown over the start-up's last frame shares their rasters.
class Sun : public engine::Container {
 public:
  Sun();
};

// The sun whose rays turn slowly, a whole turn of the ray pattern every kSunTurnFrames, so
// that it stands as the still sun does on every multiple of that.
inline constexpr int kSunTurnFrames = 40;
class TurningSun : public engine::MovieClip {
 public:
  TurningSun();
};

class Cloud : public engine::Shape {
 public:
  explicit Cloud(double width);
};

// The mascot, grown: a smiling mound of soil with a two-leaved seedling.
class Seedling : public engine::Container {
 public:
  Seedling();
};

// The mascot growing out of its mound: the stem shoots up, the leaves open, then it rests.
class SproutingSeedling : public engine::MovieClip {
 public:
  SproutingSeedling();
};

// The mascot waving one leaf, over and over.
class WavingSeedling : public engine::MovieClip {
 public:
  WavingSeedling();
};

}  // namespace shell::art
