#include "app/art.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/stage.h"
#include "engine/svg_art.h"
#include "engine/text_field.h"

namespace app::art {

namespace {

constexpr double kBorder = 6;
constexpr double kShadowDrop = 8;

std::vector<engine::Point> regular(int corners, double radius, double turn = -std::numbers::pi / 2) {
  std::vector<engine::Point> points;
  for (int i = 0; i < corners; ++i) {
    double a = turn + 2 * std::numbers::pi * i / corners;
    points.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  return points;
}

std::vector<engine::Point> starPoints(double outer, double inner) {
  std::vector<engine::Point> points;
  for (int i = 0; i < 10; ++i) {
    double a = -std::numbers::pi / 2 + std::numbers::pi * i / 5;
    double r = i % 2 == 0 ? outer : inner;
    points.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return points;
}

void heart(engine::Graphics& g, double s) {
  g.moveTo(0, s * 0.42);
  g.cubicTo(-s * 0.62, -s * 0.02, -s * 0.42, -s * 0.5, 0, -s * 0.22);
  g.cubicTo(s * 0.42, -s * 0.5, s * 0.62, -s * 0.02, 0, s * 0.42);
  g.closePath();
}

class Tile : public engine::Button {
 public:
  explicit Tile(const Face& face) : Button("Tile") {
    auto& g = graphics();
    double w = face.width, h = face.height;
    if (face.round) {
      g.beginFill(darker(face.colour, 0.3));
      g.drawCircle(0, kShadowDrop, w / 2);
      g.beginFill(face.colour);
      g.lineStyle(kBorder, kPaper);
      g.drawCircle(0, 0, w / 2 - kBorder / 2);
    } else {
      double radius = std::min(w, h) * 0.2;
      g.beginFill(darker(face.colour, 0.3));
      g.drawRoundRect(-w / 2, -h / 2 + kShadowDrop, w, h, radius);
      g.beginFill(face.colour);
      g.lineStyle(kBorder, kPaper);
      g.drawRoundRect(-w / 2 + kBorder / 2, -h / 2 + kBorder / 2, w - kBorder, h - kBorder, radius);
    }
    g.endFill();
    g.noStroke();

    double caption = face.word.empty() ? 0 : std::max(24.0, h * 0.16);
    double room = std::min(w, h - caption) * (face.round ? 0.62 : 0.72);
    double centreY = -caption / 2;
    if (!face.picture.empty()) addChild(picture(face.picture, room, 0, centreY));
    if (face.drawing) {
      auto drawn = std::make_shared<engine::Shape>();
      face.drawing(drawn->graphics(), room);
      drawn->setPosition(0, centreY);
      addChild(drawn);
    }
    if (!face.text.empty()) {
      double size = face.textSize > 0 ? face.textSize : room * 0.8;
      addChild(text(face.text, size, face.textColour, 0, centreY));
    }
    if (!face.badge.empty()) addChild(picture(face.badge, room * 0.42, room * 0.52, centreY + room * 0.4));
    if (!face.word.empty()) addChild(text(face.word, caption, kInk, 0, h / 2 - caption * 0.95));
  }
};

class Backdrop : public engine::Container {
 public:
  Backdrop(uint32_t sky, uint32_t hills) : Container("RoomBackdrop") {
    auto& g = graphics();
    g.beginFill(sky);
    g.drawRect(0, 0, engine::kStageWidth, engine::kStageHeight);
    // Each puff is its own fill: puffs in one even-odd fill would cut holes where they overlap.
    uint32_t cloud = mix(sky, 0xFFFFFF, 0.7);
    auto puff = [&](double x, double y, double r) {
      g.beginFill(cloud);
      g.drawCircle(x, y, r);
      g.endFill();
    };
    for (auto [x, y, r] : {std::array{230.0, 120.0, 38.0}, {1010.0, 170.0, 30.0}, {640.0, 80.0, 24.0}}) {
      puff(x - r, y + r * 0.1, r * 0.75);
      puff(x, y - r * 0.25, r);
      puff(x + r, y + r * 0.1, r * 0.75);
      g.beginFill(cloud);
      g.drawRoundRect(x - r * 1.75, y, r * 3.5, r * 0.85, r * 0.42);
      g.endFill();
    }
    g.beginFill(hills);
    g.moveTo(0, 640);
    g.cubicTo(260, 580, 420, 600, 640, 640);
    g.cubicTo(860, 680, 1040, 590, 1280, 620);
    g.lineTo(1280, 720);
    g.lineTo(0, 720);
    g.closePath();
    g.endFill();
  }
};

}  // namespace

uint32_t tileColour(int index) {
  return kTileColours[((index % kTileColourCount) + kTileColourCount) % kTileColourCount];
}

uint32_t mix(uint32_t from, uint32_t to, double t) {
  auto channel = [&](int shift) {
    double a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
    return uint32_t(a + (b - a) * t + 0.5) << shift;
  };
  return channel(16) | channel(8) | channel(0);
}

uint32_t darker(uint32_t rgb, double by) {
  auto channel = [&](int shift) { return uint32_t(((rgb >> shift) & 0xFF) * (1 - by)) << shift; };
  return channel(16) | channel(8) | channel(0);
}

Object text(std::string_view words, double size, uint32_t colour, double cx, double cy, bool bold) {
  engine::TextFormat format;
  format.size = size;
  format.color = colour;
  format.bold = bold;
  format.align = engine::TextAlign::Center;
  auto field = std::make_shared<engine::TextField>(size * (words.size() + 1.0), size * 2, format);
  field->setText(words);
  double width = field->textWidth() + 2;
  field->setBoxSize(width, field->textHeight());
  field->setPosition(cx - width / 2, cy - field->textHeight() / 2);
  return field;
}

Object caption(std::string_view words, double size, uint32_t colour, double cx, double cy) {
  Object field = text(words, size, colour, cx, cy);
  field->setName(std::string(kCaption));
  return field;
}

Object picture(std::string_view icon, double size, double cx, double cy) {
  auto art = std::make_shared<engine::SvgArt>(std::string(icon), size, size);
  art->setPosition(cx - size / 2, cy - size / 2);
  return art;
}

engine::Factory button(Face face) {
  return [face] { return std::make_shared<Tile>(face); };
}

engine::Factory group(std::function<void(engine::Container&)> draw) {
  return [draw] {
    auto made = std::make_shared<engine::Container>("Art");
    draw(*made);
    return made;
  };
}

engine::Factory backdrop(uint32_t sky, uint32_t hills) {
  return [sky, hills] { return std::make_shared<Backdrop>(sky, hills); };
}

uint32_t colourOf(std::string_view key) {
  struct Named {
    std::string_view key;
    uint32_t rgb;
  };
  static constexpr Named kColours[] = {
      {"red", 0xE53935},   {"orange", 0xFB8C00}, {"yellow", 0xFDD835}, {"green", 0x43A047},
      {"blue", 0x1E88E5},  {"purple", 0x8E24AA}, {"pink", 0xF48FB1},   {"brown", 0x8D6E63},
      {"black", 0x262626}, {"white", 0xFFFFFF},
  };
  for (const auto& c : kColours) {
    if (c.key == key) return c.rgb;
  }
  return 0x9E9E9E;
}

Drawing shape(std::string_view key, uint32_t fill) {
  std::string name(key);
  return [name, fill](engine::Graphics& g, double s) {
    g.lineStyle(s * 0.05, darker(fill, 0.35));
    g.beginFill(fill);
    double r = s / 2;
    if (name == "circle") {
      g.drawCircle(0, 0, r * 0.9);
    } else if (name == "square") {
      g.drawRoundRect(-r * 0.8, -r * 0.8, r * 1.6, r * 1.6, r * 0.1);
    } else if (name == "triangle") {
      g.drawPolygon(regular(3, r * 0.95, -std::numbers::pi / 2));
    } else if (name == "rectangle") {
      g.drawRoundRect(-r * 0.95, -r * 0.55, r * 1.9, r * 1.1, r * 0.08);
    } else if (name == "star") {
      g.drawPolygon(starPoints(r * 0.95, r * 0.42));
    } else if (name == "heart") {
      heart(g, s);
    } else if (name == "oval") {
      g.drawEllipse(-r * 0.95, -r * 0.62, r * 1.9, r * 1.24);
    } else if (name == "diamond") {
      g.drawPolygon({{0, -r * 0.95}, {r * 0.62, 0}, {0, r * 0.95}, {-r * 0.62, 0}});
    } else if (name == "pentagon") {
      g.drawPolygon(regular(5, r * 0.92));
    } else if (name == "hexagon") {
      g.drawPolygon(regular(6, r * 0.92, 0));
    } else {
      g.drawCircle(0, 0, r * 0.5);
    }
    g.endFill();
  };
}

Drawing swatch(uint32_t fill) {
  return [fill](engine::Graphics& g, double s) {
    double r = s / 2;
    g.lineStyle(s * 0.04, darker(fill, 0.3));
    g.beginFill(fill);
    g.moveTo(0, -r * 0.9);
    g.cubicTo(r * 0.6, -r * 0.95, r * 0.98, -r * 0.45, r * 0.9, r * 0.05);
    g.cubicTo(r * 0.85, r * 0.6, r * 0.35, r * 0.95, -r * 0.1, r * 0.9);
    g.cubicTo(-r * 0.7, r * 0.85, -r * 0.98, r * 0.35, -r * 0.9, -r * 0.1);
    g.cubicTo(-r * 0.82, -r * 0.6, -r * 0.5, -r * 0.86, 0, -r * 0.9);
    g.closePath();
    g.endFill();
    g.noStroke();
    g.beginFill(0xFFFFFF, 0.35);
    g.drawEllipse(-r * 0.55, -r * 0.6, r * 0.45, r * 0.28);
    g.endFill();
  };
}

}  // namespace app::art
