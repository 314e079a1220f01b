/*
 * Runs one scratch screen: pointer events over the input surface rub a mask out of the cover,
 * while a separate count of grid cells decides when the letter is revealed. Frame 2's script sets
 * up the state that the handlers share, so it has to run before them. A press starts a line, moves
 * extend it and mark cells, and a release either reveals the letter or passes the pulsing badge on
 * to the next stroke.
 */
#include "games/scratch/scratch_reveal.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "app/room.h"
#include "engine/runtime.h"
#include "games/scratch/scratch_art.h"
#include "games/scratch/scratch_strokes.h"

namespace games {

// Keeps a reference to the member, not a copy, so the member must outlive the clip.
ScratchRevealClip::ScratchRevealClip(const ScratchMember& member,
                                     std::shared_ptr<const engine::Timeline> timeline)
    : MovieClip(member.cells.member, std::move(timeline)), member_(member) {
  addFrameScript(2, [this] { setUp(); });
}

void ScratchRevealClip::setUp() {
  cellWidth = member_.cells.cellWidth;
  cellHeight = member_.cells.cellHeight;
  crossedCells.clear();
  cellsToReveal = member_.cells.cellsToReveal;
  successPercent = 100;

  // Has to precede initEraser(), which turns the pointer into brush units with these offsets.
  posX = int(x());
  posY = int(y());
  writingPath_ = scratch_art::guideStrokes(member_.item);
  coverClip = child("mask1").shared_from_this();

  stop();

  lineSize = kLineSize;
  doDraw = false;
  resumeDrawing = false;
  nextStroke = 0;
  pulseNextBadge();

  // A new mask starts fully opaque, so entering the frame again covers the letter again; the
  // bitmap of the previous set-up is taken out first, or the old ones would pile up as children.
  mask_ = std::make_unique<ScratchMask>();
  if (erasableBitmap_) removeChild(*erasableBitmap_);
  erasableBitmap_ = std::make_shared<engine::Bitmap>(mask_->erasableBitmap());
  erasableBitmap_->setName("erasableBitmap");
  addChild(erasableBitmap_);
  coverClip.lock()->setMask(erasableBitmap_);

  initEraser();

  auto& surface = child("MYstage");
  surface.addEventListener(engine::EventType::MouseMove, "maskMove", this,
                           [this](engine::Event& e) { maskMove(e); });
  surface.addEventListener(engine::EventType::RollOut, "maskOut", this,
                           [this](engine::Event& e) { maskOut(e); });
  surface.addEventListener(engine::EventType::RollOver, "maskOver", this,
                           [this](engine::Event& e) { maskOver(e); });
  surface.addEventListener(engine::EventType::MouseDown, "startDrawing", this,
                           [this](engine::Event& e) { startDrawing(e); });
  surface.addEventListener(engine::EventType::MouseUp, "stopDrawing", this,
                           [this](engine::Event& e) { stopDrawing(e); });
}

// With the clip at (240, 0), a pointer at stage (500, 200) gives brush point (260, 200).
engine::Point ScratchRevealClip::brushPosition(engine::Point stagePoint) const {
  return {stagePoint.x - posX, stagePoint.y - posY};
}

void ScratchRevealClip::initEraser() { mask_->initEraser(lineSize, brushPosition(stage()->pointer())); }

// While a finger writes, the hint and the start badges hold still: the child has found the
// letter, and the cover under them is not redrawn for them as each move uncovers it.
void ScratchRevealClip::startDrawing(engine::Event& event) {
  // Without this lift, the first move would draw a line from where the last stroke ended.
  mask_->liftPen(brushPosition(event.stagePosition));
  doDraw = true;
  restGuides();
}

void ScratchRevealClip::maskMove(engine::Event& event) {
  if (doDraw && !resumeDrawing) {
    // Rubbing comes before the bounds test, so a move outside the cover's frame still cuts the
    // mask but marks no cell.
    mask_->lineTo(brushPosition(event.stagePosition));
    engine::Point p = globalToLocal(event.stagePosition);
    auto cover = coverClip.lock();
    if (cover && cover->x() < p.x && p.x < cover->x() + cover->width() && cover->y() < p.y &&
        p.y < cover->y() + cover->height()) {
      startX = p.x;
      startY = p.y;
      // The cell counted is the one the writing path passes through where the finger is nearest
      // to it: a finger sweeping across a stroke stays at one place of the path, and counts
      // little, while one following the stroke counts cell after cell along it.
      engine::Point on = nearestOnStrokes(writingPath_, p);
      // With 40 by 40 cells, a path point at (250, 130) gives column 6, row 3 and index 36.
      // Columns past 9 run into the next rows' indexes, so two cells can share one index and count
      // once; distinctCells() counts the same way.
      cellColumn = std::trunc(on.x / cellWidth);
      cellRow = std::trunc(on.y / cellHeight);
      cellIndex = cellRow * 10 + cellColumn;
      crossedCells[int(cellIndex)] = 1;
    }
  }
}

// Leaving the surface suspends the stroke but keeps doDraw set; on return, maskOver() moves the
// pen to the entry point, so no line is cut across the gap.
void ScratchRevealClip::maskOut(engine::Event&) {
  if (doDraw) resumeDrawing = true;
}

void ScratchRevealClip::maskOver(engine::Event& event) {
  if (!resumeDrawing) return;
  resumeDrawing = false;
  mask_->liftPen(brushPosition(event.stagePosition));
}

void ScratchRevealClip::stopDrawing(engine::Event&) {
  doDraw = false;
  resumeDrawing = false;
  // Marks are kept after a release that falls short, so cells add up over several strokes.
  percentCrossed = percentage(crossedCells);
  if (percentCrossed > successPercent) {
    reveal();
    return;
  }
  ++nextStroke;
  pulseNextBadge();
  child<engine::MovieClip>("w").play();
}

void ScratchRevealClip::restGuides() {
  child<engine::MovieClip>("w").stop();
  auto* cover = dynamic_cast<engine::Container*>(coverClip.lock().get());
  if (!cover) return;
  for (size_t k = 0;
       auto* badge = dynamic_cast<engine::MovieClip*>(cover->findChild(scratch_art::strokeBadgeName(k))); ++k)
    badge->stop();
}

// Badges are counted by name from 0 up to the first one missing. With three strokes, a nextStroke
// of 3 wraps to 0; the early return for no badges also avoids a modulo by zero.
void ScratchRevealClip::pulseNextBadge() {
  auto* cover = dynamic_cast<engine::Container*>(coverClip.lock().get());
  if (!cover) return;
  int strokes = 0;
  while (cover->findChild(scratch_art::strokeBadgeName(size_t(strokes)))) ++strokes;
  if (strokes == 0) return;
  nextStroke %= strokes;  // past the last stroke, the letter starts again at the first
  for (int k = 0; k < strokes; ++k) {
    auto* badge = dynamic_cast<engine::MovieClip*>(cover->findChild(scratch_art::strokeBadgeName(size_t(k))));
    if (!badge) continue;
    if (k == nextStroke) {
      badge->play();
    } else {
      badge->gotoAndStop(1);
    }
  }
}

void ScratchRevealClip::reveal() {
  coverClip.lock()->setVisible(false);
  child("w").setVisible(false);
  child<engine::MovieClip>("aaaaa").gotoAndPlay(2);
  child<engine::MovieClip>("b").gotoAndStop(2);
  crossedCells.clear();
  child("MYstage").setVisible(false);
  // The hint has done its work: its words leave the screen before the reward's are said, and
  // its voice, if it still speaks, ends by itself.
  app::Root& root = app::rootOf(*this);
  root.rewindNarration();
  root.finished(app::Activity::Write, member_.item.key);
}

// Truncates to a whole percent: for 17 cells, 17 marks give 100, which does not pass the test for
// more than 100, and 18 give 105. One extra cell is enough only while cellsToReveal is at most
// 100.
int ScratchRevealClip::percentage(const std::map<int, int>& marks) {
  int sum = 0;
  for (const auto& [index, mark] : marks) sum += mark;
  runtime().trace("Number Of Squer= " + std::to_string(sum));
  return int(std::trunc(double(sum) / cellsToReveal * 100));
}

void ScratchRevealClip::describeFields(nlohmann::json& out) const {
  auto crossed = nlohmann::json::array();
  for (const auto& [index, mark] : crossedCells) crossed.push_back(index);
  out["W_Squer"] = cellWidth;
  out["H_Squer"] = cellHeight;
  out["Number_of_squares"] = cellsToReveal;
  out["The_success_rate"] = successPercent;
  out["Percentag"] = percentCrossed;
  out["Array_squer"] = std::move(crossed);
  out["startX"] = startX;
  out["startY"] = startY;
  out["I_mouse"] = cellColumn;
  out["J_mouse"] = cellRow;
  out["N_S"] = cellIndex;
  out["posX"] = posX;
  out["posY"] = posY;
  out["lineSize"] = lineSize;
  out["doDraw"] = doDraw;
  out["resumeDrawing"] = resumeDrawing;
  out["nextStroke"] = nextStroke;
}

}  // namespace games
