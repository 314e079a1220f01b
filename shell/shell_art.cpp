/*
 * Draws the shell's buttons and backdrops as vector shapes, all in constructors, so each object is
 * complete once made. Both kinds of button paint a badge first and its sign over it, since later
 * fills cover earlier ones. The menu backdrop paints the sky on itself and stacks the scenery as
 * children from back to front. The menu sound draws nothing: its second frame carries the tune.
 */
#include "shell/shell_art.h"

#include "engine/stage.h"
#include "shell/scenery_art.h"

namespace shell {

namespace {

constexpr uint32_t kLeaveBadge = 0xFF8A3D;
constexpr uint32_t kStayBadge = 0x4CC35A;

// Built on the first call, then shared by every MenuSound.
std::shared_ptr<const engine::Timeline> menuSoundTimeline() {
  static const auto timeline = engine::TimelineBuilder(2).sound(2, "menu_tune", true).build();
  return timeline;
}

// A round badge of `radius` with a white rim and a soft shadow under it.
void drawBadge(engine::Graphics& g, double radius, uint32_t rgb) {
  g.noStroke();
  g.beginFill(0x000000, 0.16);
  g.drawCircle(0, radius * 0.08, radius);
  g.endFill();
  g.beginFill(0xFFFFFF);
  g.drawCircle(0, 0, radius);
  g.endFill();
  g.beginFill(rgb);
  // The white disc stays visible as a rim 12% of the radius wide, 7.2 units on a badge of 60.
  g.drawCircle(0, 0, radius * 0.88);
  g.endFill();
  g.beginFill(0xFFFFFF, 0.22);
  g.drawEllipse(-radius * 0.6, -radius * 0.78, radius * 1.2, radius * 0.55);
  g.endFill();
}

// An open door with warm light behind it, about 2 x 3 units times `s`, centred on the origin.
void drawDoor(engine::Graphics& g, double s) {
  g.noStroke();
  g.beginFill(0x7A4526);
  g.drawRoundRect(-26 * s, -38 * s, 52 * s, 78 * s, 8 * s);
  g.endFill();
  g.beginFill(0xFFF1B0);
  g.drawRect(-20 * s, -32 * s, 40 * s, 72 * s);
  g.endFill();
  g.beginFill(0xC57A42);
  // The door leaf, hinged on the left: its free edge sits lower than the hinge, which makes it
  // look swung open, and 12 of the opening's 40 units stay lit.
  g.drawPolygon({{-20 * s, -32 * s}, {8 * s, -24 * s}, {8 * s, 46 * s}, {-20 * s, 40 * s}});
  g.endFill();
  g.beginFill(0xFFD43B);
  g.drawCircle(1 * s, 8 * s, 4.5 * s);
  g.endFill();
}

}  // namespace

ExitButton::ExitButton() : Button("ExitButton") {
  drawBadge(graphics(), 60, kLeaveBadge);
  drawDoor(graphics(), 1.0);
}

MenuSound::MenuSound() : MovieClip("MenuSound", menuSoundTimeline()) {
  // Without a stop on both frames the clip would run on into the tune by itself.
  addFrameScript(1, [this] { stop(); });
  addFrameScript(2, [this] { stop(); });
}

PanelButton::PanelButton(bool yes) : Button(yes ? "ButtonYes" : "ButtonNo") {
  auto& g = graphics();
  if (yes) {
    drawBadge(g, 115, kLeaveBadge);
    drawDoor(g, 1.9);
    return;
  }
  drawBadge(g, 125, kStayBadge);
  // The stroke has the fill's colour, so it only thickens the triangle, by 11 units all round.
  g.lineStyle(22, 0xFFFFFF);
  g.beginFill(0xFFFFFF);
  g.drawPolygon({{-30, -50}, {55, 0}, {-30, 50}});
  g.endFill();
  g.noStroke();
}

MenuBackdrop::MenuBackdrop(bool withMascot) : Container("MenuBackdrop") {
  art::drawSky(graphics());
  auto& sun = addChild(std::make_shared<art::Sun>());
  sun.setPosition(art::kSunSpot.x, art::kSunSpot.y);
  for (int i = 0; i < 3; ++i) {
    auto& cloud = addChild(std::make_shared<art::Cloud>(art::kCloudWidths[i]));
    cloud.setPosition(art::kCloudSpots[i].x, art::kCloudSpots[i].y);
  }
  // Far and near apart, as the start-up draws them, for the same reason as the sun's parts.
  addChild(art::shapeOf(art::drawFarHills));
  addChild(art::shapeOf(art::drawNearHills));
  auto& title = addChild(std::make_shared<art::SproutTitle>());
  title.setPosition(art::kTitleSpot.x, art::kTitleSpot.y);
  title.setScale(art::kTitleScale);
  // The mascot comes last, in front of the hills, so leaving early drops nothing else.
  if (!withMascot) return;
  auto& mascot = addChild(std::make_shared<art::Seedling>());
  mascot.setPosition(art::kMascotSpot.x, art::kMascotSpot.y);
  mascot.setScale(art::kMascotScale);
}

StartUpArt::StartUpArt() : Container("StartUpArt") { art::drawSky(graphics()); }

}  // namespace shell
