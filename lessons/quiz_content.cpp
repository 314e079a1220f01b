/*
 * Builds the five quizzes as plain data: each has a scene, the kinds of its right and wrong
 * answers, and its steps. Every step lists the right answer first and the wrong ones after it, and
 * answerOrder works out separately how to mix them. Wrong answers come from fixed offsets or a
 * table, not from chance, so a step offers the same choice each time. quizzes() builds and checks
 * the whole set on its first call and hands out that same list afterwards.
 */
#include "lessons/quiz_content.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <stdexcept>
#include <string_view>

namespace lessons {

namespace {

using app::SceneId;

// The word is tested for letters and goes into the answer beside the picture's key. The two may
// differ: "queen" is shown by "princess".
struct Named {
  std::string_view word;
  std::string_view picture;
};

// A picture a small child knows for each letter; x's ends with it ("Which one ends with X?").
constexpr std::array<Named, 26> kLetterPictures{{
    {"apple", "red-apple"},
    {"ball", "soccer-ball"},
    {"cat", "cat-face"},
    {"dog", "dog-face"},
    {"elephant", "elephant"},
    {"fish", "tropical-fish"},
    {"grapes", "grapes"},
    {"house", "house"},
    {"ice cream", "ice-cream"},
    {"jellyfish", "jellyfish"},
    {"kite", "kite"},
    {"lion", "lion"},
    {"monkey", "monkey-face"},
    {"nest", "nest-with-eggs"},
    {"owl", "owl"},
    {"pig", "pig-face"},
    {"queen", "princess"},
    {"rabbit", "rabbit-face"},
    {"sun", "sun"},
    {"tiger", "tiger-face"},
    {"umbrella", "umbrella"},
    {"violin", "violin"},
    {"whale", "spouting-whale"},
    {"fox", "fox"},
    {"yo-yo", "yo-yo"},
    {"zebra", "zebra"},
}};

// The things counted in the counting quiz, one kind for each number.
constexpr std::array<std::string_view, 10> kCountPictures{
    "sun",    "duck",      "star",          "balloon",   "strawberry",
    "cookie", "red-apple", "tropical-fish", "butterfly", "cupcake"};

// Early steps offer three answers, later ones four.
int answersAt(int k, int steps) { return k < steps / 2 ? 3 : 4; }

// Takes 0 for "a" up to 25 for "z". Nothing here limits i, so callers wrap it with % 26 first.
std::string letter(int i) { return std::string(1, char('a' + i)); }

// The match is case-sensitive, so the words in the table have to stay in lower case. For 'o',
// "violin" clashes and "fish" does not.
bool clashes(const Named& picture, char wanted) {
  return picture.word.front() == wanted || picture.word.find(wanted) != std::string_view::npos;
}

Quiz letterQuiz() {
  Quiz quiz{SceneId::QuizLetters, RightKind::Letters, WrongKind::WithMascot, {}};
  for (int i = 0; i < 26; ++i) {
    QuizStep step{"quiz_letter_" + letter(i), "", 0, {{AnswerKind::Letter, letter(i), ""}}, letter(i)};
    int n = answersAt(i, 26);
    // The offsets differ and stay below 26, so no letter comes twice in a step. Step a offers a,
    // f, l; step z wraps round and offers z, e, k, q.
    for (int d : {5, 11, 17}) {
      if (int(step.answers.size()) == n) break;
      step.answers.push_back({AnswerKind::Letter, letter((i + d) % 26), ""});
    }
    quiz.steps.push_back(std::move(step));
  }
  return quiz;
}

Quiz pictureQuiz() {
  Quiz quiz{SceneId::QuizPictures, RightKind::Letters, WrongKind::WithMascot, {}};
  for (int i = 0; i < 26; ++i) {
    const Named& right = kLetterPictures[i];
    QuizStep step{"quiz_starts_" + letter(i),
                  "",
                  0,
                  {{AnswerKind::Picture, std::string(right.picture), std::string(right.word)}},
                  letter(i)};
    // The offsets tried are 7, 12, 17, 22, 27 and 32, the last two wrapping to 1 and 6, so no
    // picture repeats. There are just these six candidates: a changed word in the table can leave
    // a step with fewer answers.
    int n = answersAt(i, 26);
    // Pictures of other letters whose words neither start with nor hold this one.
    for (int d = 7; int(step.answers.size()) < n && d < 26 + 7; d += 5) {
      // For e (i = 4) the candidates are lion, queen and violin. "queen" holds an e and is passed
      // over, which leaves elephant, lion, violin.
      const Named& other = kLetterPictures[(i + d) % 26];
      if ((i + d) % 26 == i || clashes(other, char('a' + i))) continue;
      step.answers.push_back({AnswerKind::Picture, std::string(other.picture), std::string(other.word)});
    }
    quiz.steps.push_back(std::move(step));
  }
  return quiz;
}

Quiz numberQuiz() {
  Quiz quiz{SceneId::QuizNumbers, RightKind::Numbers, WrongKind::WithMascot, {}};
  for (int n = 1; n <= 10; ++n) {
    QuizStep step{
        "quiz_number_" + std::to_string(n), "", 0, {{AnswerKind::Numeral, std::to_string(n), ""}}, std::to_string(n)};
    int answers = answersAt(n - 1, 10);
    for (int d : {3, 6, 8}) {
      if (int(step.answers.size()) == answers) break;
      // Shifting to 0-9 before the wrap and back afterwards keeps the numbers within 1-10. For n =
      // 8 the wrong answers are 1, 4 and 6.
      step.answers.push_back({AnswerKind::Numeral, std::to_string((n - 1 + d) % 10 + 1), ""});
    }
    quiz.steps.push_back(std::move(step));
  }
  return quiz;
}

// The counts come in a mixed order; the wrong answers are near the right one, as a child miscounts.
Quiz countingQuiz() {
  Quiz quiz{SceneId::QuizCounting, RightKind::Numbers, WrongKind::OwnReaction, {}};
  constexpr int kCounts[] = {2, 1, 3, 5, 4, 6, 8, 7, 10, 9};
  for (int k = 0; k < 10; ++k) {
    // k is the place in the quiz and sets how many answers are asked for; n is the count itself
    // and picks the picture. The first step (k = 0) therefore has n = 2 and the duck.
    int n = kCounts[k];
    QuizStep step{"quiz_count_" + std::to_string(n),
                  std::string(kCountPictures[n - 1]),
                  n,
                  {{AnswerKind::Numeral, std::to_string(n), ""}},
                  std::to_string(n)};
    int answers = answersAt(k, 10);
    for (int d : {1, -1, 2, -2, 3}) {
      if (int(step.answers.size()) == answers) break;
      int wrong = n + d;
      // Numbers outside 1-10 are dropped and the next offset is tried. For n = 1, 2 is taken, 0
      // dropped and 3 taken, giving 1, 2, 3.
      if (wrong < 1 || wrong > 10) continue;
      step.answers.push_back({AnswerKind::Numeral, std::to_string(wrong), ""});
    }
    quiz.steps.push_back(std::move(step));
  }
  return quiz;
}

Quiz colourAndShapeQuiz() {
  Quiz quiz{SceneId::QuizColours, RightKind::Numbers, WrongKind::WithMascot, {}};
  struct Row {
    AnswerKind kind;
    std::vector<std::string_view> keys;  // the right one first
  };
  // The length of a row is its number of answers; answersAt is not asked here. The first five rows
  // have three keys and the last five have four, which matches its rule for ten steps.
  const Row rows[] = {
      {AnswerKind::Colour, {"red", "blue", "yellow"}},
      {AnswerKind::Shape, {"circle", "square", "triangle"}},
      {AnswerKind::Colour, {"blue", "green", "orange"}},
      {AnswerKind::Shape, {"square", "star", "heart"}},
      {AnswerKind::Colour, {"yellow", "purple", "red"}},
      {AnswerKind::Shape, {"triangle", "circle", "star", "square"}},
      {AnswerKind::Colour, {"green", "pink", "blue", "yellow"}},
      {AnswerKind::Shape, {"star", "heart", "triangle", "circle"}},
      {AnswerKind::Colour, {"purple", "orange", "green", "red"}},
      {AnswerKind::Shape, {"heart", "square", "star", "triangle"}},
  };
  for (const auto& row : rows) {
    // The front key also names the voice, so moving another key to the front changes the question
    // asked.
    QuizStep step{"quiz_find_" + std::string(row.keys.front()), "", 0, {}, std::string(row.keys.front())};
    for (auto key : row.keys) step.answers.push_back({row.kind, std::string(key), ""});
    quiz.steps.push_back(std::move(step));
  }
  return quiz;
}

// Each quiz's steps fill its scene: they are its items, and the win frame follows them.
std::vector<Quiz> checked(std::vector<Quiz> all) {
  // A failed check throws out of quizzes() and leaves its static list unset, so the next call
  // builds and checks everything again.
  for (const auto& quiz : all) {
    if (int(quiz.steps.size()) != app::itemCount(quiz.scene))
      throw std::logic_error("quiz of " + std::string(app::nameOf(quiz.scene)) +
                             ": its steps do not fill its frames");
    for (const auto& step : quiz.steps) {
      if (step.answers.size() < 3 || step.answers.size() > 4)
        throw std::logic_error("quiz step " + step.voice + ": three or four answers");
    }
  }
  return all;
}

}  // namespace

const std::vector<Quiz>& quizzes() {
  static const std::vector<Quiz> all =
      checked({letterQuiz(), pictureQuiz(), numberQuiz(), countingQuiz(), colourAndShapeQuiz()});
  return all;
}

// Gives, for each place on the screen, the index of the answer standing there; index 0, the right
// one, lands at place (2k + 1) % n. With three answers, k = 0 rotates by 2 and gives 2, 0, 1, and
// k = 1 gives 0, 1, 2. With four answers the right one alternates between places 1 and 3. The step
// needs at least one answer, since n is a divisor, and k must not be negative.
std::vector<int> answerOrder(const QuizStep& step, int k) {
  int n = int(step.answers.size());
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  // The right answer moves to a new place each step; the others keep their turn after it.
  std::rotate(order.begin(), order.begin() + (n - (k * 2 + 1) % n) % n, order.end());
  return order;
}

}  // namespace lessons
