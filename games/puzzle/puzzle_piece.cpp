#include "games/puzzle/puzzle_piece.h"

#include <algorithm>
#include <cmath>

#include "engine/art_library.h"
#include "engine/runtime.h"

namespace games::puzzle {

Silhouette::Silhouette(std::string picture, double width, double height, uint32_t rgb, double alpha)
    : SvgArt(std::move(picture), width, height), rgb_(rgb), alpha_(alpha) {}

// The picture's own raster, at the size SvgArt draws it, used as the mask of a flat colour: the
// silhouette covers the same pixels as the picture, with its opacity.
void Silhouette::paint(cairo_t* cr, double alpha) const {
  engine::Rect rect = pictureRect();
  if (rect.empty()) return;
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  double w = rect.width() * std::hypot(m.xx, m.yx), h = rect.height() * std::hypot(m.xy, m.yy);
  int pw = std::min(int(std::ceil(w - 1e-6)), engine::ArtLibrary::kMaxRasterSide);
  int ph = std::min(int(std::ceil(h - 1e-6)), engine::ArtLibrary::kMaxRasterSide);
  cairo_surface_t* raster = runtime().art().raster(picture(), pw, ph);
  if (!raster) return;
  cairo_save(cr);
  if (m.xy == 0 && m.yx == 0 && m.xx > 0 && m.yy > 0) {
    double dx = rect.left, dy = rect.top;
    cairo_user_to_device(cr, &dx, &dy);
    cairo_identity_matrix(cr);
    cairo_translate(cr, std::round(dx), std::round(dy));
  } else {
    cairo_translate(cr, rect.left, rect.top);
    cairo_scale(cr, rect.width() / pw, rect.height() / ph);
  }
  cairo_set_source_rgba(cr, ((rgb_ >> 16) & 0xFF) / 255.0, ((rgb_ >> 8) & 0xFF) / 255.0,
                        (rgb_ & 0xFF) / 255.0, alpha_ * alpha);
  cairo_mask_surface(cr, raster, 0, 0);
  cairo_restore(cr);
}

PuzzlePiece::PuzzlePiece(std::string picture, double width, double height)
    : Container("PuzzlePiece"), art_(std::make_shared<engine::SvgArt>(std::move(picture), width, height)) {
  addChild(art_);
}

void PuzzlePiece::lift(engine::Point grab) {
  if (lifted()) return;
  // Grown around the held point, so that the pixel under the finger stays under it.
  const double s = kLiftScale;
  art_->setScale(s);
  art_->setPosition(grab.x * (1 - s), grab.y * (1 - s));
  // Three faint copies, each a little further down and right, make one soft shadow.
  for (int layer = 1; layer <= 3; ++layer) {
    auto copy = std::make_shared<Silhouette>(art_->picture(), art_->boxWidth(), art_->boxHeight(),
                                             PieceShadow::kColour, 0.13);
    copy->setScale(s);
    copy->setPosition(art_->x() + 3.0 * layer, art_->y() + 4.5 * layer);
    copy->setPointerTransparent(true);
    addChildAt(copy, 0);
    liftLayers_.push_back(copy);
  }
  // An unseen grip round the held point: the finger that holds the piece lands on it again when it
  // lets go, also where it held the very edge of the picture.
  auto grip = std::make_shared<engine::Shape>();
  grip->graphics().beginFill(0xFFFFFF, 0.0);
  grip->graphics().drawCircle(grab.x, grab.y, kGripRadius);
  grip->graphics().endFill();
  addChild(grip);
  liftLayers_.push_back(grip);
}

void PuzzlePiece::settle() {
  for (const auto& layer : liftLayers_) removeChild(*layer);
  liftLayers_.clear();
  art_->setScale(1);
  art_->setPosition(0, 0);
}

PieceShadow::PieceShadow(std::string picture, double width, double height) : Container("PieceShadow") {
  addChild(std::make_shared<Silhouette>(std::move(picture), width, height, kColour, kAlpha));
  setPointerTransparent(true);
}

FindTarget::FindTarget(std::string picture, double size, double turn) : Container("FindTarget") {
  auto art = std::make_shared<engine::SvgArt>(std::move(picture), size, size);
  art->setPosition(-size / 2, -size / 2);
  auto turned = std::make_shared<engine::Container>("FindTargetArt");
  turned->addChild(art);
  turned->setRotation(turn);
  addChild(turned);
  mark_ = std::make_shared<engine::Shape>();
  auto& g = mark_->graphics();
  g.lineStyle(10, 0xFFFFFF);
  g.drawCircle(0, 0, size * 0.62);
  g.lineStyle(6, 0x2EAD4B);
  g.drawCircle(0, 0, size * 0.62);
  g.noStroke();
  g.beginFill(0x2EAD4B);
  g.drawCircle(size * 0.46, -size * 0.46, 20);
  g.endFill();
  g.lineStyle(6, 0xFFFFFF);
  g.moveTo(size * 0.46 - 10, -size * 0.46);
  g.lineTo(size * 0.46 - 3, -size * 0.46 + 8);
  g.lineTo(size * 0.46 + 10, -size * 0.46 - 8);
  mark_->setPointerTransparent(true);
  mark_->setVisible(false);
  addChild(mark_);
}

void FindTarget::markFound() { mark_->setVisible(true); }

}  // namespace games::puzzle
