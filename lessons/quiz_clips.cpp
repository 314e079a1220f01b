/*
 * Runs the quiz steps and the win screen through frame scripts and click handlers. The answers and
 * the reward wait at frame 1 until a tap or another clip sets them going. A wrong pick marks the
 * question as missed and leaves the step open; the right pick reports the result and starts the
 * reward, whose own frames hide the step and later move the root on. Clips reach their neighbours
 * through the QuizParts handed to them, so useParts has to run before a click or script that needs
 * one.
 */
#include "lessons/quiz_clips.h"

#include "app/room.h"
#include "app/scenes.h"
#include "engine/runtime.h"

namespace lessons {

namespace {

constexpr const char* kTryAgain = "try_again";

// Once its voice has been stopped, the mascot's "try again" is not left showing over what is said
// next (the praise, the question again).
void restMascot(const QuizParts& parts) {
  if (parts.mascot) parts.mascot->gotoAndStop(1);
}

// The part the screen shown places; a StepFailure when it places none.
template <class T>
T& held(T* part, const char* role) {
  if (!part) throw engine::StepFailure(std::string("no ") + role + " on the quiz screen shown");
  return *part;
}

void onClickOf(engine::MovieClip& owner, const char* child, std::function<void(engine::Event&)> run) {
  owner.child(child).addEventListener(engine::EventType::Click, "aa", &owner, std::move(run));
}

}  // namespace

// The class name is chosen from the parameter, not from kind_, because the base is built before
// the member is set.
RightAnswer::RightAnswer(RightKind kind, std::shared_ptr<const engine::Timeline> look)
    : MovieClip(kind == RightKind::Letters ? "s_abc1__2441" : "s_123_10_2523", std::move(look)), kind_(kind) {
  addFrameScript(1, [this] {
    stop();
    onClickOf(*this, "a", [this](engine::Event& e) { clicked(e); });
  });
  addFrameScript(kFrames, [this] { stop(); });
}

void RightAnswer::clicked(engine::Event&) {
  runtime().stopAllSounds();
  QuizQuestion& question = held(parts_.question, "question");
  // answered() is true once per question, and the miss is read at that moment. Wrong, then right
  // reports false; another tap on the right answer reports nothing.
  if (question.answered())
    app::rootOf(*this).finished(app::Activity::QuizStep, question.item(), !question.wasMissed());
  play();
  if (kind_ == RightKind::Letters) held(parts_.halo, "halo").gotoAndStop(2);
  held(parts_.reward, "reward").play();
  restMascot(parts_);
}

WrongAnswer::WrongAnswer(WrongKind kind, std::shared_ptr<const engine::Timeline> look)
    : MovieClip(kind == WrongKind::WithMascot ? "actiosg_nocopy_2440" : "actiosg_no_1863", std::move(look)),
      kind_(kind) {
  addFrameScript(1, [this] {
    stop();
    onClickOf(*this, "a", [this](engine::Event& e) { clicked(e); });
  });
  addFrameScript(kFrames, [this] { gotoAndStop(1); });
}

void WrongAnswer::clicked(engine::Event&) {
  if (parts_.question) parts_.question->missed();
  // Frame 2 lies past the stop on frame 1, so a click during the shake starts it over.
  gotoAndPlay(2);
  if (kind_ == WrongKind::WithMascot) {
    held(parts_.mascot, "mascot").play();
    return;
  }
  // A child who hammers the wrong answers hears one "try again" to its end, not a stammer of
  // them over each other.
  if (!runtime().mixer().playsOrWaits(kTryAgain)) runtime().playSound(kTryAgain);
}

QuizReward::QuizReward(std::shared_ptr<const engine::Timeline> look)
    : MovieClip("ارنبcopy2_2442", std::move(look)) {
  addFrameScript(1, [this] { stop(); });
  addFrameScript(2, [this] {
    held(parts_.question, "question").setVisible(false);
    held(parts_.wrongAnswers, "wrong answers").setVisible(false);
  });
  addFrameScript(kAdvanceFrame, [this] {
    app::Root& root = app::rootOf(*this);
    // The halo is required here for both kinds of right answer, though only letter quizzes light
    // it; without one this throws before the root moves.
    held(parts_.halo, "halo").gotoAndStop(1);
    held(parts_.wrongAnswers, "wrong answers").setVisible(true);
    root.nextFrame();
    root.stop();
    // The last step's reward leads on to the win frame: the quiz is won.
    root.finishedOnScreen(app::Activity::Quiz);
  });
}

QuizWin::QuizWin(std::shared_ptr<const engine::Timeline> look)
    : MovieClip("Symbolwinz5z_2473", std::move(look)) {
  addFrameScript(kFireworksFrame, [this] { held(parts_.fireworks, "fireworks").gotoAndPlay(2); });
  addFrameScript(kRestFrame, [this] { stop(); });
  addFrameScript(kLastFrame, [this] {
    app::Root& root = app::rootOf(*this);
    runtime().stopAllSounds();
    root.gotoAndStop(2, app::nameOf(app::SceneId::Quizzes));
  });
}

QuizWinButton::QuizWinButton(std::shared_ptr<const engine::Timeline> look)
    : MovieClip("QuizWinButton", std::move(look)) {
  addFrameScript(1, [this] {
    stop();
    onClickOf(*this, "a", [this](engine::Event& e) { clicked(e); });
  });
}

void QuizWinButton::clicked(engine::Event&) {
  // With no MovieClip as its parent, the button ignores the click.
  if (auto* win = dynamic_cast<engine::MovieClip*>(parent())) win->play();
}

OneShot::OneShot(std::string className, std::shared_ptr<const engine::Timeline> look, bool backToRest)
    : MovieClip(std::move(className), std::move(look)) {
  addFrameScript(1, [this] { stop(); });
  // The end frame is taken from the timeline passed in. backToRest decides whether the clip
  // returns to frame 1 or holds its last picture.
  addFrameScript(totalFrames(), [this, backToRest] { backToRest ? gotoAndStop(1) : stop(); });
}

AnswerHalo::AnswerHalo(std::shared_ptr<const engine::Timeline> look)
    : MovieClip("AnswerHalo", std::move(look)) {
  addFrameScript(1, [this] { stop(); });
  // Both frames stop, so the halo changes only when it is sent to a frame: 2 by a right letter, 1
  // by the reward.
  addFrameScript(2, [this] { stop(); });
}

QuizQuestion::QuizQuestion(std::string voice, std::string item, std::shared_ptr<const engine::Timeline> look)
    : MovieClip("QuizQuestion", std::move(look)), voice_(std::move(voice)), item_(std::move(item)) {
  addFrameScript(1, [this] {
    stop();
    onClickOf(*this, "a", [this](engine::Event& e) { clicked(e); });
  });
}

void QuizQuestion::clicked(engine::Event&) {
  // Stopping first keeps the question from sounding over a "try again" or its own earlier playing.
  runtime().stopAllSounds();
  restMascot(parts_);
  runtime().playSound(voice_);
}

}  // namespace lessons
