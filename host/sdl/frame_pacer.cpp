#include "host/sdl/frame_pacer.h"

#include "engine/stage.h"

namespace host {

namespace {
constexpr double kPeriod = 1.0 / engine::kFramesPerSecond;
}

FramePacer::FramePacer(double startSeconds) : start_(startSeconds) {}

double FramePacer::nextDue() const { return start_ + double(taken_ + 1) * kPeriod; }

bool FramePacer::takeTick(double nowSeconds) {
  double due = nextDue();
  if (nowSeconds < due) return false;
  if (nowSeconds - due > kMaxLagTicks * kPeriod) start_ = nowSeconds - double(taken_ + 1) * kPeriod;
  ++taken_;
  return true;
}

}  // namespace host
