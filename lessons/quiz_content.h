#pragma once

#include <string>
#include <vector>

#include "app/scenes.h"

// What the five quizzes ask: one table a quiz, one row a step. A step's first answer is the right
// one; the answers stand on the screen in the order answerOrder gives, a different one each step.
namespace lessons {

enum class AnswerKind { Letter, Picture, Numeral, Colour, Shape };

struct QuizAnswer {
  AnswerKind kind;
  std::string key;   // the letter, the picture's name, the numeral, the colour or the shape
  std::string word;  // a picture's caption; "" for the others
};

struct QuizStep {
  std::string voice;         // the question, spoken as the step opens and shown in words
  std::string countPicture;  // the things to count ("" when the step shows none)
  int count = 0;
  std::vector<QuizAnswer> answers;
  std::string item;  // the letter, number, colour or shape it asks about ("a", "7", "red")
};

// Which right-answer button and reward a quiz uses: the letter quizzes `s_abc1__2441` with the
// reward as `w`, the others `s_123_10_2523` with the reward as `ss`.
enum class RightKind { Letters, Numbers };
// Which wrong-answer clip: `actiosg_nocopy_2440` plays the mascot `n` too; `actiosg_no_1863`
// carries its own head shake and "try again".
enum class WrongKind { WithMascot, OwnReaction };

struct Quiz {
  app::SceneId scene;
  RightKind right;
  WrongKind wrong;
  std::vector<QuizStep> steps;  // on frames 2 onward; the frame after the last is the win frame
};

const std::vector<Quiz>& quizzes();

// The indexes of the step's answers, left to right, for the k-th step (from 0).
std::vector<int> answerOrder(const QuizStep& step, int k);

}  // namespace lessons
