#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Where the child's progress lasts between runs. The app keeps what it shows in memory, reads
// the store once as it starts and hands it each record as it happens; the store may be absent
// (no usable file), and the app then remembers only the run it is in.
namespace app {

// One finished attempt at an item. The activity and the item are short stable names, as the
// store keeps them: activity "lesson", item "a"; activity "memory", item "3".
struct Attempt {
  std::string activity;
  std::string item;
  bool firstTry = false;  // done right without a wrong answer first
  std::int64_t at = 0;    // seconds since 1970, UTC
};

// What the store holds of one activity on one item.
struct AttemptTally {
  std::string activity;
  std::string item;
  int attempts = 0;
  int firstTries = 0;
  std::int64_t first = 0;  // when the first and the last attempt were made
  std::int64_t last = 0;
};

// Time the app was played on one day.
struct PlayDay {
  std::int64_t day = 0;  // days since 1970, in local time
  int seconds = 0;
};

struct StoredProgress {
  std::vector<AttemptTally> tallies;
  std::vector<PlayDay> days;
};

class ProgressStore {
 public:
  virtual ~ProgressStore() = default;
  // Everything kept so far, with absurd values (negative counts, dates ahead of now) made sane.
  virtual StoredProgress load() = 0;
  // Each call is one record, committed on its own, in the order of the calls; none waits for
  // the disk.
  virtual void record(const Attempt& attempt) = 0;
  virtual void addPlayTime(std::int64_t day, int seconds) = 0;
  // Forgets every attempt and every day played.
  virtual void clearAll() = 0;
};

}  // namespace app
