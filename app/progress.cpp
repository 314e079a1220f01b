/*
 * Answers questions about stickers, levels and play time from lists in memory, filled from the
 * store once at construction. Changes go to those lists first and are then passed to the store as
 * single increments, so the store is not read again. Stickers and levels are not saved as such:
 * they are worked out from the tallies each time they are asked for.
 */
#include "app/progress.h"

#include <algorithm>
#include <utility>

namespace app {

namespace {

constexpr int kWeekDays = 7;

}  // namespace

const Sticker* stickerOn(Activity activity, SceneId scene, int frame) {
  for (const Sticker& s : stickers()) {
    if (s.activity == activity && s.scene == scene && s.frame == frame) return &s;
  }
  return nullptr;
}

// The store is not owned and may be null; both clock functions are called without a check, so they
// must be set.
Progress::Progress(ProgressStore* store, std::function<std::int64_t()> now,
                   std::function<std::int64_t(std::int64_t)> today)
    : store_(store), now_(std::move(now)), today_(std::move(today)) {
  if (!store_) return;
  StoredProgress stored = store_->load();
  tallies_ = std::move(stored.tallies);
  days_ = std::move(stored.days);
}

bool Progress::record(Activity activity, std::string_view item, bool firstTry) {
  // Read once, so that the tally and the stored attempt carry the same time.
  const std::int64_t at = now_();
  const std::string_view name = activityName(activity);
  auto found = std::find_if(tallies_.begin(), tallies_.end(),
                            [&](const AttemptTally& t) { return t.activity == name && t.item == item; });
  const bool first = found == tallies_.end();
  if (first) {
    tallies_.push_back({std::string(name), std::string(item), 0, 0, at, at});
    // Growing the vector can move its contents, so the iterator is taken afresh. Pointers handed
    // out by tally() can go stale here for the same reason.
    found = tallies_.end() - 1;
  }
  ++found->attempts;
  if (firstTry) ++found->firstTries;
  found->last = at;
  if (store_) store_->record({std::string(name), std::string(item), firstTry, at});
  // A quiz step earns no sticker, so even its first attempt returns false.
  return first && activity != Activity::QuizStep;
}

const AttemptTally* Progress::tally(Activity activity, std::string_view item) const {
  const std::string_view name = activityName(activity);
  auto found = std::find_if(tallies_.begin(), tallies_.end(),
                            [&](const AttemptTally& t) { return t.activity == name && t.item == item; });
  return found == tallies_.end() ? nullptr : &*found;
}

bool Progress::earned(const Sticker& sticker) const { return tally(sticker.activity, sticker.item) != nullptr; }

int Progress::earnedCount() const {
  // Counts over the catalogue, so a tally without a sticker adds nothing.
  return int(std::count_if(stickers().begin(), stickers().end(), [this](const Sticker& s) { return earned(s); }));
}

Progress::Level Progress::level(std::string_view item) const {
  const AttemptTally* lesson = tally(Activity::Lesson, item);
  const AttemptTally* write = tally(Activity::Write, item);
  const AttemptTally* step = tally(Activity::QuizStep, item);
  int attempts = 0;
  for (const AttemptTally* t : {lesson, write, step}) attempts += t ? t->attempts : 0;
  // Tested first, since a mastered item also has the two attempts that would make it practised.
  // One lesson and one writing give Practised; a quiz step right at the first try then gives
  // Mastered.
  if (lesson && write && step && step->firstTries > 0) return Level::Mastered;
  if (attempts >= 2) return Level::Practised;
  if (attempts >= 1) return Level::Met;
  return Level::None;
}

void Progress::addPlayTime(int seconds) {
  if (seconds <= 0) return;
  // The whole amount goes to the day on which the call is made, even if the playing began before
  // midnight.
  const std::int64_t day = today_(now_());
  auto found = std::find_if(days_.begin(), days_.end(), [&](const PlayDay& d) { return d.day == day; });
  if (found == days_.end()) {
    days_.push_back({day, seconds});
  } else {
    found->seconds += seconds;
  }
  if (store_) store_->addPlayTime(day, seconds);
}

int Progress::secondsToday() const {
  const std::int64_t day = today_(now_());
  int seconds = 0;
  for (const PlayDay& d : days_) seconds += d.day == day ? d.seconds : 0;
  return seconds;
}

int Progress::secondsLastWeek() const {
  const std::int64_t day = today_(now_());
  int seconds = 0;
  // On day 100 this counts days 94 to 100; day 93 and days after today are left out.
  for (const PlayDay& d : days_) seconds += d.day <= day && d.day > day - kWeekDays ? d.seconds : 0;
  return seconds;
}

void Progress::clearAll() {
  tallies_.clear();
  days_.clear();
  if (store_) store_->clearAll();
}

}  // namespace app
