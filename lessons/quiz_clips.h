#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/movie_clip.h"
#include "lessons/quiz_content.h"

// The clip kinds of the quizzes. A step frame of a quiz scene places, on the root: the question
// `a`, the wrong answers inside `no`, the right answer, the halo `o` behind it, the reward (`w`
// or `ss`) and the mascot `n`. The frame after the last step places the win clip and `ss3`.
//
// A step, frame by frame of the reward (after the right pick):
//   pick   stop all sounds; the answer grows; `o` to 2 (letter quizzes); the reward plays
//   2      `a` and `no` hidden
//   3-76   the praise: words, the mascot's jump, its voice
//   77     `o` to 1; `no` shown; the root one frame on: the next step
namespace lessons {

class QuizQuestion;
class AnswerHalo;
class QuizReward;
class OneShot;

// The parts of the quiz screen shown that its clips drive. The layout hands them to the clips
// that use them as the root enters the screen; the parts stand there as long as those clips, or
// longer (the mascot stands on every step). A part the screen does not place is null.
struct QuizParts {
  QuizQuestion* question = nullptr;           // `a`
  AnswerHalo* halo = nullptr;                 // `o`
  engine::MovieClip* wrongAnswers = nullptr;  // `no`
  QuizReward* reward = nullptr;               // `w` or `ss`
  OneShot* mascot = nullptr;                  // `n`
  OneShot* fireworks = nullptr;               // `ss3`
};

// A clip that drives other parts of its screen.
class UsesQuizParts {
 public:
  void useParts(const QuizParts& parts) { parts_ = parts; }

 protected:
  ~UsesQuizParts() = default;
  QuizParts parts_;
};

// `s_abc1__2441` or `s_123_10_2523`: rests at frame 1 with its button `a`; a click stops all
// sounds, plays its own animation (it grows and sparkles) and starts the reward.
class RightAnswer : public engine::MovieClip, public UsesQuizParts {
 public:
  static constexpr int kFrames = 24;
  RightAnswer(RightKind kind, std::shared_ptr<const engine::Timeline> look);
  void clicked(engine::Event& event);

 private:
  RightKind kind_;
};

// `actiosg_nocopy_2440` or `actiosg_no_1863`: rests at frame 1 with its button `a`; a click
// plays its shake from frame 2 (and the mascot `n`, for the first kind) and the step stays open.
class WrongAnswer : public engine::MovieClip, public UsesQuizParts {
 public:
  static constexpr int kFrames = 16;
  WrongAnswer(WrongKind kind, std::shared_ptr<const engine::Timeline> look);
  void clicked(engine::Event& event);

 private:
  WrongKind kind_;
};

// `ارنبcopy2_2442`, the reward and advance, as the root's `w` or `ss`.
class QuizReward : public engine::MovieClip, public UsesQuizParts {
 public:
  static constexpr int kAdvanceFrame = 77;
  explicit QuizReward(std::shared_ptr<const engine::Timeline> look);
};

// `Symbolwinz5z_2473`, on a quiz's win frame: plays from its placing, starts the fireworks
// `ss3` at frame 69 and stops at 141, where its button waits; the button plays it on, and at
// 204 all sounds stop and the child is back on the quiz menu.
class QuizWin : public engine::MovieClip, public UsesQuizParts {
 public:
  static constexpr int kFireworksFrame = 69;
  static constexpr int kRestFrame = 141;
  static constexpr int kLastFrame = 204;
  explicit QuizWin(std::shared_ptr<const engine::Timeline> look);
};

// The win clip's button (`QuizWinButton`), standing from its rest frame: a click plays it on.
class QuizWinButton : public engine::MovieClip {
 public:
  explicit QuizWinButton(std::shared_ptr<const engine::Timeline> look);
  void clicked(engine::Event& event);
};

// A clip that rests at frame 1 and, set playing, runs its animation once and rests again: the
// mascot `n` (a head shake and "try again"), the fireworks `ss3`.
class OneShot : public engine::MovieClip {
 public:
  OneShot(std::string className, std::shared_ptr<const engine::Timeline> look, bool backToRest);
};

// The halo `o`: nothing at frame 1, a glow behind the right answer at frame 2.
class AnswerHalo : public engine::MovieClip {
 public:
  explicit AnswerHalo(std::shared_ptr<const engine::Timeline> look);
};

// The question `a`: its words, and the things to count; it says the question as it comes on,
// and again when the child taps it. It keeps whether a wrong answer was picked before the right.
class QuizQuestion : public engine::MovieClip, public UsesQuizParts {
 public:
  QuizQuestion(std::string voice, std::string item, std::shared_ptr<const engine::Timeline> look);
  void clicked(engine::Event& event);

  const std::string& item() const { return item_; }
  void missed() { missed_ = true; }
  bool wasMissed() const { return missed_; }
  // True for the first pick of the right answer only: a second tap on it is no new attempt.
  bool answered() { return !std::exchange(answered_, true); }

 private:
  std::string voice_;
  std::string item_;
  bool missed_ = false;
  bool answered_ = false;
};

}  // namespace lessons
