#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class DisplayObject;
class Runtime;

// Whether app time `nowMs` has reached `dueMs`. Tick times are fractions of a millisecond; the
// rounding in a start time plus a delay must not push a deadline one tick late.
inline bool reached(double dueMs, double nowMs) { return dueMs <= nowMs + 1e-6; }

// One-shot timers in milliseconds of app time. A timer belongs to an object; it does not fire
// once that object is gone or off the stage.
class Timers {
 public:
  int start(double delayMs, double nowMs, const DisplayObject* owner, std::string name,
            std::function<void()> action);
  void cancel(int id);
  // Fires, in order of their due time, the timers due by now.
  void fireDue(double nowMs, Runtime& runtime);
  size_t pending() const { return timers_.size(); }
  // The due time of the first timer; infinity when none is pending.
  double nextDueMs() const;

 private:
  struct Timer {
    int id;
    double dueMs;
    std::weak_ptr<const DisplayObject> owner;
    bool hasOwner;
    std::string name;
    std::function<void()> action;
  };
  std::vector<Timer> timers_;
  int nextId_ = 1;
};

// Seedable uniform numbers in [0, 1); the same seed gives the same run on every machine.
class Random {
 public:
  explicit Random(uint64_t seed = 1) { reseed(seed); }
  void reseed(uint64_t seed);
  double next();

 private:
  uint64_t state_ = 0;
};

}  // namespace engine
