#include "games/scratch/scratch_mask.h"

#include <algorithm>
#include <cmath>

namespace games {

namespace {

constexpr uint32_t kBrushColour = 0xFF0000;  // never shown: only the path's shape counts

bool finite(engine::Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// A point far off the bitmap is brought within a few bitmaps of it, where cairo's fixed-point
// coordinates stay exact; no pointer over the input surface comes near that far.
engine::Point near(engine::Point p) {
  constexpr double kReach = 4.0 * ScratchMask::kSide;
  return {std::clamp(p.x, -kReach, kReach), std::clamp(p.y, -kReach, kReach)};
}

}  // namespace

ScratchMask::ScratchMask(Update update)
    : update_(update),
      eraserClip_(std::make_shared<engine::Shape>()),
      erasable_(std::make_shared<engine::BitmapData>(kSide, kSide, 0xFFFFFF, 1.0)),
      drawn_(std::make_shared<engine::BitmapData>(kSide, kSide)) {}

void ScratchMask::initEraser(double lineSize, engine::Point pen) {
  lineSize_ = lineSize;
  eraserClip_->graphics().lineStyle(lineSize, kBrushColour, 1.0, true);
  liftPen(pen);
}

void ScratchMask::liftPen(engine::Point at) {
  if (!finite(at)) return;
  at = near(at);
  pen_ = at;
  eraserClip_->graphics().moveTo(at.x, at.y);
}

void ScratchMask::lineTo(engine::Point at) {
  if (!finite(at)) return;
  at = near(at);
  // Each line is stroked on its own, going on from the pen: the same shape as one joined line,
  // and rasterised exactly as the stamp of that line alone is.
  engine::Point from = pen_;
  eraserClip_->graphics().lineStyle(lineSize_, kBrushColour, 1.0, true);
  eraserClip_->graphics().lineTo(at.x, at.y);
  pen_ = at;
  if (update_ == Update::FullRebuild) {
    rebuild();
  } else {
    stamp(from, at);
  }
}

void ScratchMask::rebuild() {
  drawn_->fill(0x000000, 0.0);
  drawn_->draw(*eraserClip_, {}, false);
  erasable_->fill(0xFFFFFF, 1.0);
  erasable_->erase(*drawn_, {0, 0});
}

void ScratchMask::stamp(engine::Point from, engine::Point to) {
  engine::Graphics& g = segment_.graphics();
  g.clear();
  g.lineStyle(lineSize_, kBrushColour, 1.0, true);
  g.moveTo(from.x, from.y);
  g.lineTo(to.x, to.y);
  erasable_->erase(segment_, {}, false);
}

}  // namespace games
