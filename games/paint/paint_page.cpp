/*
 * Runs the colouring page, keeping each stroke in two forms: a hidden shape under its region,
 * which serves as the record for undo and clear, and pixels in one raster shared by all the
 * regions. A press starts a stroke, moves lengthen it a segment at a time, and the release either
 * ends it or, after a tap, turns it into a fill. Undo and clear take shapes away first and then
 * have the region repaint its pixels from the shapes that remain. Everything drawn is clipped to
 * the part of the region that no later region covers. setUp must have run before any of this, as
 * it hands the regions their raster.
 */
#include "games/paint/paint_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/room.h"
#include "engine/runtime.h"
#include "engine/stage.h"
#include "games/paint/paint_art.h"
#include "games/paint/paint_room.h"

namespace games::paint {

namespace {

using engine::Event;
using engine::EventType;

std::string hexColour(uint32_t rgb) {
  // Room for "#", six digits and the closing NUL; the mask below keeps the number to six digits.
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", unsigned(rgb & 0xFFFFFF));
  return text;
}

std::string regionName(int k) { return "M" + std::to_string(k); }

// The colour a tap's stroke fills its region with; none for a stroke drawn by a finger.
std::optional<uint32_t> fillOf(const engine::Graphics& stroke) {
  for (const auto& path : stroke.paths()) {
    if (path.fill) return path.fill->rgb;
  }
  return std::nullopt;
}

// Draws the stroke's lines again into another drawing.
void replay(const engine::Graphics& from, engine::Graphics& to) {
  // Fills are passed over here, and only moves and lines are copied, the two commands
  // drawPencilTool and startPencilTool record.
  for (const auto& path : from.paths()) {
    if (!path.stroke) continue;
    to.lineStyle(path.stroke->thickness, path.stroke->color.rgb, path.stroke->color.alpha, path.stroke->round);
    for (const auto& c : path.commands) {
      if (c.kind == engine::PathCommand::Kind::Move) to.moveTo(c.p1.x, c.p1.y);
      if (c.kind == engine::PathCommand::Kind::Line) to.lineTo(c.p1.x, c.p1.y);
    }
  }
}

}  // namespace

PaintRegion::PaintRegion(const Outline& outline) : StillClip("PaintRegion") {
  auto& g = graphics();
  g.beginFill(0xFFFFFF);
  outline(g);
  g.endFill();
  // The container is never added to the region, so redrawInk does not meet segment_ among the
  // region's strokes.
  clipped_ = std::make_shared<engine::Container>("InkClip");
  segment_ = std::make_shared<engine::Shape>();
  clipped_->addChild(segment_);
}

void PaintRegion::inkInto(std::shared_ptr<engine::BitmapData> ink, const engine::Matrix& toInk) {
  ink_ = std::move(ink);
  toInk_ = toInk;
  // The cached area was measured in the old raster's pixels, so it has to be worked out again.
  shown_.reset();
}

// Works out once, on first use, which raster pixels belong to this region, and hangs the same
// picture on segment_ as its mask. The region must already have its parent and its later siblings,
// as the result is kept until inkInto is called again.
const engine::BitmapData& PaintRegion::shownArea() {
  if (shown_) return *shown_;
  engine::Rect area = toInk_.apply(graphics().bounds().inflated(kLineSize));
  // Rounded outwards to whole pixels: an area from 10.3 to 20.2 starts at 10 and is 11 wide, so
  // both partly covered edge pixels are kept.
  shownAt_ = {std::floor(area.left), std::floor(area.top)};
  const int width = int(std::ceil(area.right - shownAt_.x)), height = int(std::ceil(area.bottom - shownAt_.y));
  const engine::Matrix toShown = toInk_.then({1, 0, 0, 1, -shownAt_.x, -shownAt_.y});
  shown_ = std::make_shared<engine::BitmapData>(width, height);
  shown_->draw(*this, toShown);
  engine::BitmapData above(width, height);
  bool covered = false;
  const engine::Matrix mine = localMatrix().inverted();
  // Regions later in the page's list lie above this one, and what they cover is cut from its area.
  // Each is carried from its own units to the page's, then to this region's, then to mask pixels.
  for (auto it = parent()->children().begin() + long(parent()->childIndex(*this)) + 1; it != parent()->children().end(); ++it) {
    if (!dynamic_cast<PaintRegion*>(it->get())) continue;
    above.draw(**it, (*it)->localMatrix().then(mine).then(toShown));
    covered = true;
  }
  if (covered) shown_->erase(above, {0, 0});
  auto mask = std::make_shared<engine::Bitmap>(shown_);
  // The mask is made in raster pixels but stands in the region's units, so it is placed by the
  // inverse matrix. Only the scales a and d are carried over, which relies on a matrix with no
  // turn or skew.
  const engine::Matrix fromInk = toInk_.inverted();
  const engine::Point at = fromInk.apply(shownAt_);
  mask->setPosition(at.x, at.y);
  mask->setScaleX(fromInk.a);
  mask->setScaleY(fromInk.d);
  // Beside the segment, not in the container: only the segment is what is drawn.
  segment_->setMask(mask);
  return *shown_;
}

void PaintRegion::drawClipped() {
  // Called for its side effect: the first call sets the mask, without which the segment would run
  // over the region's edges.
  shownArea();
  ink_->draw(*clipped_, toInk_);
}

void PaintRegion::inkSegment(engine::Point from, engine::Point to, uint32_t colour, double thickness) {
  if (!ink_) return;
  auto& g = segment_->graphics();
  // Only the newest piece is drawn; the earlier ones are already in the raster.
  g.clear();
  g.lineStyle(thickness, colour);
  g.moveTo(from.x, from.y);
  g.lineTo(to.x, to.y);
  drawClipped();
}

// Replaces the stroke's lines with one filled box larger than the region. The box is only a
// record, from which fillOf later reads the colour; the pixels are laid by fillShown.
void PaintRegion::inkFill(engine::Graphics& stroke, uint32_t colour) {
  const engine::Rect box = graphics().bounds().inflated(kLineSize);
  stroke.clear();
  stroke.beginFill(colour);
  stroke.drawRect(box.left, box.top, box.width(), box.height());
  stroke.endFill();
  if (ink_) fillShown(colour);
}

// The colour laid straight through the region's part of the raster: all a fill covers.
void PaintRegion::fillShown(uint32_t colour) { ink_->fillThrough(shownArea(), shownAt_, colour); }

// The stroke being taken back must already be off the region, since whatever is still a child is
// painted again. Children are gone through in the order they were added, so later strokes cover
// earlier ones as before.
void PaintRegion::redrawInk() {
  if (!ink_) return;
  ink_->erase(shownArea(), shownAt_);
  for (const auto& child : children()) {
    auto* stroke = dynamic_cast<const engine::Shape*>(child.get());
    if (!stroke) continue;
    if (auto colour = fillOf(stroke->graphics())) {
      fillShown(*colour);
      continue;
    }
    segment_->graphics().clear();
    replay(stroke->graphics(), segment_->graphics());
    drawClipped();
  }
}

// The spare pixel each way makes up for setUp rounding the raster's position down, which can shift
// it by almost one unit.
PaintPage::PaintPage(const PaintPicture& picture)
    : MovieClip("paint2_1288", pageTimeline(picture)),
      ink_(std::make_shared<engine::BitmapData>(int(std::ceil(kPaperWidth + 2 * kLineSize)) + 1,
                                                int(std::ceil(kPaperHeight + 2 * kLineSize)) + 1)) {
  addFrameScript(2, [this] { setUp(); });
}

void PaintPage::setUp() {
  // Holds the page on this frame, so that the set-up is not run again by the clip playing on.
  stop();
  child("Clear_page").addEventListener(EventType::Click, "fl_Clear_page", this,
                                        [this](Event& e) { clearPressed(e); });
  strokes.clear();
  colouredCounted_ = false;
  child("Retreat").addEventListener(EventType::Click, "fl_Retreat", this, [this](Event& e) { undoPressed(e); });
  penDown = false;
  stillPress_ = false;
  lineSize = kLineSize;
  currentColor = kStartColour;
  chosenPen = 0;
  activeRegion = std::dynamic_pointer_cast<PaintRegion>(childPtr(child("M1")));
  child("black").addEventListener(EventType::MouseMove, "F_hitTestPoint", this,
                                  [this](Event& e) { outlineCrossed(e); });
  for (int k = 1; k <= kRegionCount; ++k) {
    auto& region = child(regionName(k));
    region.addEventListener(EventType::MouseDown, "startPencilTool", this, [this](Event& e) { startPencilTool(e); });
    region.addEventListener(EventType::RollOut, "boardOut", this, [this](Event& e) { boardOut(e); });
    region.addEventListener(EventType::MouseOver, "fl_MOUSE_OVER", this, [this](Event& e) { regionEntered(e); });
  }
  // Heard on the stage, so a release outside every region still ends the stroke.
  stage()->addEventListener(EventType::MouseUp, "stopPencilTool", this, [this](Event& e) { stopPencilTool(e); });
  // A single move anywhere on the stage is enough to make the press a stroke and no longer a tap.
  stage()->addEventListener(EventType::MouseMove, "pressMoved", this, [this](Event&) { stillPress_ = false; });
  for (int k = 1; k <= kPenCount; ++k) {
    child("pen_" + std::to_string(k))
        .addEventListener(EventType::MouseDown, std::string(kPens[k - 1].handler), this,
                          [this, k](Event&) { choosePen(k); });
  }
  // The strokes' raster covers the paper and what a stroke's edge may reach past it. It stands on
  // whole units, so that in a window of the stage's own size its pixels are copied as they are,
  // not resampled whole each time a stroke or a fill changes them.
  auto& shown = child<engine::Bitmap>("ink");
  shown.setBitmapData(ink_);
  shown.setPosition(std::floor(kPaperCentre.x - kPaperWidth / 2 - kLineSize),
                    std::floor(kPaperCentre.y - kPaperHeight / 2 - kLineSize));
  // Runs after the raster has been placed, because its position is part of each region's matrix.
  for (int k = 1; k <= kRegionCount; ++k) {
    auto& region = child<PaintRegion>(regionName(k));
    engine::Matrix toInk = region.localMatrix().then(shown.localMatrix().inverted());
    region.inkInto(ink_, toInk);
  }
}

engine::Point PaintPage::inRegion(const engine::DisplayObject& region, engine::Point stagePoint) const {
  engine::Point onPage = globalToLocal(stagePoint);
  // Takes off the position only, so it holds for regions that are neither scaled nor turned.
  return {onPage.x - region.x(), onPage.y - region.y()};
}

void PaintPage::startPencilTool(Event& event) {
  auto region = std::dynamic_pointer_cast<PaintRegion>(childPtr(*event.currentTarget));
  if (!region) return;
  activeRegion = region;
  penDown = true;
  stillPress_ = true;
  auto stroke = std::make_shared<engine::Shape>();
  // regionOf finds the stroke's region again by this name.
  stroke->setName(region->name());
  stroke->setVisible(false);  // its pixels are in the region's raster
  region->addChild(stroke);
  strokes.push_back(stroke);
  currentStroke = stroke;
  drawnTo_ = inRegion(*region, event.stagePosition);
  // Kept for the whole stroke, so choosing another pen meanwhile does not change the colour of its
  // later segments or its fill.
  strokeColour_ = currentColor;
  stroke->graphics().moveTo(drawnTo_.x, drawnTo_.y);
  stroke->graphics().lineStyle(lineSize, currentColor);
  region->addEventListener(EventType::MouseMove, "drawPencilTool", this, [this](Event& e) { drawPencilTool(e); });
}

void PaintPage::drawPencilTool(Event& event) {
  auto region = activeRegion.lock();
  if (!region || !currentStroke) return;
  engine::Point to = inRegion(*region, event.stagePosition);
  currentStroke->graphics().lineTo(to.x, to.y);
  // A stroke already taken back by undo or clear grows out of sight, as it would on its own.
  if (currentStroke->parent() == region.get()) region->inkSegment(drawnTo_, to, strokeColour_, lineSize);
  drawnTo_ = to;
}

// A press let go where it began, on its own region and with no move between, fills the region.
void PaintPage::stopPencilTool(Event& event) {
  // Read before the two flags are cleared below.
  const bool tapped = penDown && stillPress_;
  penDown = false;
  stillPress_ = false;
  auto region = activeRegion.lock();
  if (!region) return;
  region->removeEventListener(EventType::MouseMove, "drawPencilTool");
  // The release must land on the region itself, and the stroke must still be on it: one already
  // undone must not come back as a fill.
  if (tapped && event.target == region.get() && currentStroke && currentStroke->parent() == region.get()) {
    region->inkFill(currentStroke->graphics(), strokeColour_);
  }
  countColouredPage();
}

// Counts distinct regions that still hold a stroke, and reports the page once at least half have
// one: 9 regions would need 5, as 2 * 4 is still below 9. It reports once for each setUp; clearing
// the page does not rearm it.
void PaintPage::countColouredPage() {
  if (colouredCounted_) return;
  std::vector<const PaintRegion*> coloured;
  for (const auto& stroke : strokes) {
    const PaintRegion* region = regionOf(*stroke);
    if (region && std::find(coloured.begin(), coloured.end(), region) == coloured.end()) coloured.push_back(region);
  }
  if (2 * int(coloured.size()) < kRegionCount) return;
  colouredCounted_ = true;
  app::rootOf(*this).finishedOnScreen(app::Activity::Colouring);
}

// Only pauses the stroke: penDown and drawnTo_ stay as they are, for regionEntered to resume from.
void PaintPage::boardOut(Event&) {
  if (auto region = activeRegion.lock()) region->removeEventListener(EventType::MouseMove, "drawPencilTool");
}

void PaintPage::regionEntered(Event&) {
  // Entering any region with the pen down wakes the active region's listener, not that of the
  // region entered. The next move then joins on with a straight line from the last point drawn.
  if (!penDown) return;
  if (auto region = activeRegion.lock()) {
    region->addEventListener(EventType::MouseMove, "drawPencilTool", this, [this](Event& e) { drawPencilTool(e); });
  }
}

// The outline is hit-tested at the pointer's position within the page; the page stands at the
// stage origin, unscaled, so that is the stage position too.
void PaintPage::outlineCrossed(Event& event) {
  // Touching the outline pauses the stroke in the same way, until the pointer next enters a
  // region.
  if (!child("black").hitTestPoint(globalToLocal(event.stagePosition))) return;
  if (auto region = activeRegion.lock()) region->removeEventListener(EventType::MouseMove, "drawPencilTool");
}

PaintRegion* PaintPage::regionOf(const engine::Shape& stroke) const {
  for (int k = 1; k <= kRegionCount; ++k) {
    if (stroke.name() != regionName(k)) continue;
    auto* region = dynamic_cast<PaintRegion*>(findChild(stroke.name()));
    // A stroke taken off its region gives null, which is how the callers pass over it.
    return region && stroke.parent() == region ? region : nullptr;
  }
  return nullptr;
}

void PaintPage::undoPressed(Event&) {
  if (strokes.empty()) return;
  auto stroke = strokes.back();
  PaintRegion* region = regionOf(*stroke);
  if (!region) return;
  // Has to come before redrawInk, which would otherwise paint the stroke again.
  region->removeChild(*stroke);
  region->redrawInk();
  strokes.pop_back();
  playFeedback("ms2");
}

void PaintPage::clearPressed(Event&) {
  bool removed = false;
  std::vector<PaintRegion*> touched;
  for (const auto& stroke : strokes) {
    PaintRegion* region = regionOf(*stroke);
    if (!region) continue;
    region->removeChild(*stroke);
    // Each region is listed once, so it repaints once after all its strokes are gone, however many
    // it had.
    if (std::find(touched.begin(), touched.end(), region) == touched.end()) touched.push_back(region);
    removed = true;
  }
  for (PaintRegion* region : touched) region->redrawInk();
  if (removed) playFeedback("ms3");
  strokes.clear();
  // The list has just been emptied, so this traces "0".
  runtime().trace(std::to_string(strokes.size()));
}

// k runs from 1 to kPenCount, and chosenPen is 0 until a pen is chosen. The old pen shrinks before
// the new one grows, so choosing the same pen twice leaves its size unchanged.
void PaintPage::choosePen(int k) {
  currentColor = kPens[k - 1].colour;
  if (chosenPen >= 1 && chosenPen <= kPenCount) {
    auto& chosen = child("pen_" + std::to_string(chosenPen));
    chosen.setScaleX(chosen.scaleX() - kChosenGrowX);
    chosen.setScaleY(chosen.scaleY() - kChosenGrowY);
  }
  chosenPen = k;
  auto& pen = child("pen_" + std::to_string(k));
  pen.setScaleX(pen.scaleX() + kChosenGrowX);
  pen.setScaleY(pen.scaleY() + kChosenGrowY);
  // The sparkle stands on the pen it greets.
  auto& feedback = kPaintPage.on(app::rootOf(*this)).child("ms");
  feedback.setPosition(pen.x(), pen.y());
  playFeedback("ms");
}

void PaintPage::playFeedback(std::string_view clip) {
  kPaintPage.on(app::rootOf(*this)).child<engine::MovieClip>(clip).gotoAndPlay(2);
}

void PaintPage::describeFields(nlohmann::json& out) const {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& stroke : strokes) list.push_back(stroke->name());
  out["Array_list"] = list;
  // Still names the latest stroke after an undo or a clear, as neither resets currentStroke; null
  // before the first press.
  out["pencilDraw"] = currentStroke ? nlohmann::json(currentStroke->name()) : nlohmann::json();
  auto board = activeRegion.lock();
  out["BOARD"] = board ? nlohmann::json(board->name()) : nlohmann::json();
  out["Can_Drw"] = penDown;
  out["lineSize"] = lineSize;
  out["currentColor"] = hexColour(currentColor);
  out["pen_"] = chosenPen;
}

}  // namespace games::paint
