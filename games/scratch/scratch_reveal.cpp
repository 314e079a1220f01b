#include "games/scratch/scratch_reveal.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "app/room.h"
#include "engine/runtime.h"

namespace games {

ScratchRevealClip::ScratchRevealClip(const ScratchMember& member,
                                     std::shared_ptr<const engine::Timeline> timeline)
    : MovieClip(member.cells.member, std::move(timeline)), member_(member) {
  addFrameScript(2, [this] { setUp(); });
}

void ScratchRevealClip::setUp() {
  W_Squer = member_.cells.W_Squer;
  H_Squer = member_.cells.H_Squer;
  Array_squer.clear();
  Number_of_squares = member_.cells.Number_of_squares;
  The_success_rate = 100;

  posX = int(x());
  posY = int(y());
  masky = child("mask1").shared_from_this();

  stop();

  lineSize = kLineSize;
  doDraw = false;
  resumeDrawing = false;

  mask_ = std::make_unique<ScratchMask>();
  if (erasableBitmap_) removeChild(*erasableBitmap_);
  erasableBitmap_ = std::make_shared<engine::Bitmap>(mask_->erasableBitmap());
  erasableBitmap_->setName("erasableBitmap");
  addChild(erasableBitmap_);
  masky.lock()->setMask(erasableBitmap_);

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

engine::Point ScratchRevealClip::brushPosition(engine::Point stagePoint) const {
  return {stagePoint.x - posX, stagePoint.y - posY};
}

void ScratchRevealClip::initEraser() { mask_->initEraser(lineSize, brushPosition(stage()->pointer())); }

void ScratchRevealClip::startDrawing(engine::Event& event) {
  mask_->liftPen(brushPosition(event.stagePosition));
  doDraw = true;
}

void ScratchRevealClip::maskMove(engine::Event& event) {
  if (doDraw && !resumeDrawing) {
    mask_->lineTo(brushPosition(event.stagePosition));
    engine::Point p = globalToLocal(event.stagePosition);
    auto cover = masky.lock();
    if (cover && cover->x() < p.x && p.x < cover->x() + cover->width() && cover->y() < p.y &&
        p.y < cover->y() + cover->height()) {
      startX = p.x;
      startY = p.y;
      I_mouse = std::trunc(p.x / W_Squer);
      J_mouse = std::trunc(p.y / H_Squer);
      N_S = J_mouse * 10 + I_mouse;
      Array_squer[int(N_S)] = 1;
    }
  }
}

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
  Percentag = percentage(Array_squer);
  if (Percentag > The_success_rate) reveal();
}

void ScratchRevealClip::reveal() {
  masky.lock()->setVisible(false);
  child("w").setVisible(false);
  child<engine::MovieClip>("aaaaa").gotoAndPlay(2);
  child<engine::MovieClip>("b").gotoAndStop(2);
  Array_squer.clear();
  child("MYstage").setVisible(false);
  // The hint has done its work: its words leave the screen before the reward's are said, and
  // its voice, if it still speaks, ends by itself.
  app::rootOf(*this).rewindNarration();
}

int ScratchRevealClip::percentage(const std::map<int, int>& marks) {
  int sum = 0;
  for (const auto& [index, mark] : marks) sum += mark;
  runtime().trace("Number Of Squer= " + std::to_string(sum));
  return int(std::trunc(double(sum) / Number_of_squares * 100));
}

void ScratchRevealClip::describeFields(nlohmann::json& out) const {
  auto crossed = nlohmann::json::array();
  for (const auto& [index, mark] : Array_squer) crossed.push_back(index);
  out["W_Squer"] = W_Squer;
  out["H_Squer"] = H_Squer;
  out["Number_of_squares"] = Number_of_squares;
  out["The_success_rate"] = The_success_rate;
  out["Percentag"] = Percentag;
  out["Array_squer"] = std::move(crossed);
  out["startX"] = startX;
  out["startY"] = startY;
  out["I_mouse"] = I_mouse;
  out["J_mouse"] = J_mouse;
  out["N_S"] = N_S;
  out["posX"] = posX;
  out["posY"] = posY;
  out["lineSize"] = lineSize;
  out["doDraw"] = doDraw;
  out["resumeDrawing"] = resumeDrawing;
}

}  // namespace games
