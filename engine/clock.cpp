/*
 * Keeps one-shot timers against a time the caller passes in, and a seeded generator of repeatable
 * numbers. Due timers are run through Runtime::guard, and those tied to a display object run only
 * while it is on the stage.
 */
#include "engine/clock.h"

#include <algorithm>
#include <limits>

#include "engine/display_object.h"
#include "engine/runtime.h"

namespace engine {

int Timers::start(double delayMs, double nowMs, const DisplayObject* owner, std::string name,
                  std::function<void()> action) {
  int id = nextId_++;
  // A weak reference lets the owner die before its timer; hasOwner then tells a dead owner from
  // none.
  std::weak_ptr<const DisplayObject> weak;
  if (owner) weak = owner->weak_from_this();
  timers_.push_back({id, nowMs + std::max(0.0, delayMs), weak, owner != nullptr, std::move(name), std::move(action)});
  return id;
}

void Timers::cancel(int id) {
  std::erase_if(timers_, [&](const Timer& t) { return t.id == id; });
}

void Timers::fireDue(double nowMs, Runtime& runtime) {
  std::vector<Timer> due;
  for (const auto& t : timers_) {
    if (reached(t.dueMs, nowMs)) due.push_back(t);
  }
  // Due timers leave the list before any action runs, so actions can start or cancel timers
  // freely, and a new one waits for the next call.
  std::erase_if(timers_, [&](const Timer& t) { return reached(t.dueMs, nowMs); });
  // Timers due at the same moment keep their starting order.
  std::stable_sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) { return a.dueMs < b.dueMs; });
  for (auto& t : due) {
    auto owner = t.owner.lock();
    if (t.hasOwner && (!owner || !owner->onStage())) continue;
    std::string where = (owner ? owner->className() + "." : std::string()) + t.name;
    runtime.guard(where, t.action);
  }
}

double Timers::nextDueMs() const {
  double first = std::numeric_limits<double>::infinity();
  for (const auto& t : timers_) first = std::min(first, t.dueMs);
  return first;
}

// splitmix64: tiny, fast, and the same on every platform, unlike the standard distributions.
void Random::reseed(uint64_t seed) { state_ = seed; }

double Random::next() {
  uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  z ^= z >> 31;
  // The top 53 bits are divided by 2^53, giving values from 0 up to but not including 1.
  return double(z >> 11) * (1.0 / 9007199254740992.0);
}

}  // namespace engine
