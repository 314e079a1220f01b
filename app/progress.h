#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/progress_store.h"
#include "app/scenes.h"

// What the child has finished, as the rooms report it and the sticker book and the grown-ups'
// page show it. One `Progress` per run of the app, shared by every root made in it; it keeps
// its tallies in memory and hands each record to the store, when there is one.
namespace app {

// What a finished attempt was. Each earns a sticker for its item, but a quiz step, which counts
// only towards what is mastered.
enum class Activity { Lesson, Write, Puzzle, Find, Memory, Colouring, Dots, Quiz, QuizStep };
// Each activity with the name the store keeps.
inline constexpr std::pair<Activity, std::string_view> kActivities[] = {
    {Activity::Lesson, "lesson"}, {Activity::Write, "write"},         {Activity::Puzzle, "puzzle"},
    {Activity::Find, "find"},     {Activity::Memory, "memory"},       {Activity::Colouring, "colouring"},
    {Activity::Dots, "dots"},     {Activity::Quiz, "quiz"},           {Activity::QuizStep, "quiz step"},
};
constexpr std::string_view activityName(Activity activity) {
  for (const auto& [a, name] : kActivities) {
    if (a == activity) return name;
  }
  return {};
}
constexpr std::optional<Activity> activityNamed(std::string_view name) {
  for (const auto& [a, n] : kActivities) {
    if (n == name) return a;
  }
  return std::nullopt;
}

// The pages of the sticker book.
enum class StickerPage { Letters, Numbers, ColoursAndShapes, Games };

// A sticker that can be earned: the activity, the item as the store names it ("a", "7", "red",
// "circle", or the game's own number such as "3" for the third memory level), the page it is
// kept on, the word a tap on it says (a line of the voice table), and the screen that earns it.
struct Sticker {
  Activity activity;
  std::string item;
  StickerPage page;
  std::string word;
  SceneId scene;
  int frame;
};
// Every sticker the app can give, page by page, in the order the book shows them. The shell
// makes the catalogue (shell/stickers.cpp), where every room's content table can be read.
std::span<const Sticker> stickers();
// The sticker of a screen's activity, or nullptr.
const Sticker* stickerOn(Activity activity, SceneId scene, int frame);

class Progress {
 public:
  // `now` gives seconds since 1970 (UTC); `today` the local day of a time, in days since 1970.
  Progress(ProgressStore* store, std::function<std::int64_t()> now,
           std::function<std::int64_t(std::int64_t)> today);

  // Records one attempt, and hands it to the store. True when it is the first that earns its
  // item's sticker.
  bool record(Activity activity, std::string_view item, bool firstTry = false);
  // Every tally, in the order of their first attempts (those kept before this run first).
  std::span<const AttemptTally> tallies() const { return tallies_; }
  // What is kept of the activity on the item; nullptr before its first attempt.
  const AttemptTally* tally(Activity activity, std::string_view item) const;
  bool earned(const Sticker& sticker) const;
  int earnedCount() const;

  // What the lessons taught of an item ("a", "7", "red"), from its lesson, write screen and quiz
  // steps. Met: any attempt at the item; practised: at least two; mastered (letters and numbers):
  // the lesson seen, the write screen revealed and its quiz step right at the first try.
  enum class Level { None, Met, Practised, Mastered };
  Level level(std::string_view item) const;

  // Seconds played, counted by the runtime's clock while the app runs.
  void addPlayTime(int seconds);
  int secondsToday() const;
  int secondsLastWeek() const;  // today and the six days before

  // Forgets everything, here and in the store.
  void clearAll();

 private:
  ProgressStore* store_;
  std::function<std::int64_t()> now_;
  std::function<std::int64_t(std::int64_t)> today_;
  std::vector<AttemptTally> tallies_;
  std::vector<PlayDay> days_;
};

}  // namespace app
