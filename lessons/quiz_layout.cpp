/*
 * Puts the quizzes on the root timeline and connects their clips. The `...Look` functions build
 * the timelines the clips play, and `placeStep` and `placeQuiz` wrap them in factories and place
 * those on the root's frames, one frame a step and one for the win. Once the root exists,
 * `openQuizzes` registers a step on each of those frames that runs `handParts`, which finds the
 * named parts and passes them to the clips that use them. The `RootPart` constants serve both
 * placing and finding, so a name or depth changed there changes for both.
 */
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "app/art.h"
#include "app/room.h"
#include "app/wait_panel.h"
#include "lessons/quiz_clips.h"
#include "lessons/quiz_content.h"
#include "lessons/quiz_room.h"
#include "lessons/voice_lines.h"

namespace lessons {

namespace {

namespace art = app::art;
using engine::Point;
using engine::Transform;

// Depths on the root, in the lessons' band over the navigation's corner buttons: behind the
// answers the halo, over them the praise. The parts that clips drive are named here, the one
// place that finds them on the root.
constexpr app::RootPart<QuizQuestion> kQuestion{"a", 400};
// The same depth as the question: the question stands only on step frames and the win only on the
// scene's last frame.
constexpr int kWinDepth = 400;
constexpr app::RootPart<AnswerHalo> kHalo{"o", 410};
constexpr int kRightDepth = 420;
constexpr app::RootPart<> kWrongAnswers{"no", 430};
constexpr app::RootPart<OneShot> kMascot{"n", 440};
constexpr app::RootPart<QuizReward> kLetterReward{"w", 450};
constexpr app::RootPart<QuizReward> kNumberReward{"ss", 450};
constexpr app::RootPart<OneShot> kFireworks{"ss3", 460};

// Both rewards share depth 450, and a quiz places just one of them. The result refers to a
// namespace constant, so `openQuizzes` can keep the reference in its frame steps.
const app::RootPart<QuizReward>& rewardOf(const Quiz& quiz) {
  return quiz.right == RightKind::Letters ? kLetterReward : kNumberReward;
}

// Also used by the reward's motions. The reward is placed on the root without an offset, so its
// motions give whole stage positions.
constexpr Point kQuestionAt{760, 110};
// Right of the answers, four of them included.
constexpr Point kMascotAt{1200, 640};
constexpr uint32_t kShapeFill = 0xFFA726;  // one colour for every shape, so the shape is the cue

// The height of the answers' centres on the stage, and the side of each square answer.
struct Row {
  double y;
  double size;
};

// The counting panel reaches down to 390 on the stage (110 + 280). Answers of 180 centred at 545
// start at 455, clear of it; those of 210 centred at 450 would start at 345 and run into it.
Row answerRow(const QuizStep& step) { return step.count > 0 ? Row{545, 180} : Row{450, 210}; }

// Centres the row on x 640 whatever the number of answers. Three stand at 340, 640 and 940; four,
// set closer, at 265, 515, 765 and 1015, which leaves 40 between answers of 210.
Point answerAt(const QuizStep& step, int slot) {
  Row row = answerRow(step);
  int n = int(step.answers.size());
  double pitch = n == 3 ? 300 : 250;
  return {640 + (slot - (n - 1) / 2.0) * pitch, row.y};
}

// The colour index picks the tile's colour, which the colour and shape kinds then replace with a
// pale one.
art::Face answerFace(const QuizAnswer& answer, double size, int colourIndex) {
  art::Face face;
  face.width = face.height = size;
  face.colour = art::tileColour(colourIndex);
  switch (answer.kind) {
    case AnswerKind::Letter:
      // Shows the capital beside the small letter: "b" becomes "Bb". The arithmetic needs a key
      // that starts with a lowercase ASCII letter; an empty key would give a wrong first
      // character.
      face.text = std::string(1, char(answer.key[0] - 'a' + 'A')) + answer.key;
      face.textSize = size * 0.42;
      break;
    case AnswerKind::Numeral:
      face.text = answer.key;
      face.textSize = size * 0.55;
      break;
    case AnswerKind::Picture:
      face.picture = answer.key;
      face.word = answer.word;
      break;
    case AnswerKind::Colour:
      // A coloured tile would put a second colour next to the swatch that the question is about.
      face.colour = 0xF4F1EC;
      face.drawing = art::swatch(art::colourOf(answer.key));
      break;
    case AnswerKind::Shape:
      face.colour = 0xF4F1EC;
      face.drawing = art::shape(answer.key, kShapeFill);
      break;
  }
  return face;
}

// A right answer at rest, then growing with a bounce while sparkles burst around it.
std::shared_ptr<const engine::Timeline> rightLook(const art::Face& face) {
  engine::TimelineBuilder b(RightAnswer::kFrames);
  engine::Placement button{1, "a", 1, RightAnswer::kFrames, art::button(face), {}, {}};
  // `n` counts from 0 at the placement's first frame, so frame 1 is the answer at its plain size.
  // The growth is complete at `n` 8 with a scale of 1.18; after that the wave goes on at half its
  // height, 0.03 either way, once in eight frames.
  button.motion = [](int n) {
    if (n == 0) return Transform{};
    double t = std::min(1.0, n / 8.0);
    double s = 1 + 0.18 * t + 0.06 * std::sin(n * std::numbers::pi / 4) * (1 - t * 0.5);
    return Transform{0, 0, s, s, 0, 1};
  };
  b.place(button);
  // The sparkles end outside the button: for a width of 210 they fly out 130, while its edge is
  // 105 from the centre. They start on frame 2, so none shows at rest, and the first goes straight
  // up with the others a third of a turn apart.
  double reach = face.width * 0.62;
  for (int k = 0; k < 3; ++k) {
    double angle = -std::numbers::pi / 2 + k * 2 * std::numbers::pi / 3;
    engine::Placement sparkle{2 + k,
                              "",
                              2,
                              RightAnswer::kFrames,
                              art::group([](engine::Container& c) {
                                c.addChild(art::picture("sparkles", 70, 0, 0));
                                c.setPointerTransparent(true);
                              }),
                              {},
                              {}};
    sparkle.motion = [angle, reach, k](int n) {
      double t = std::min(1.0, (n + 1) / 10.0);
      double s = 0.4 + 0.7 * t;
      return Transform{std::cos(angle) * reach * t, std::sin(angle) * reach * t, s, s, n * 6.0 + k * 40, 1};
    };
    b.place(sparkle);
  }
  return b.build();
}

// A wrong answer shakes its head; the one with its own reaction also shows a little sprout that
// says "try again".
std::shared_ptr<const engine::Timeline> wrongLook(const art::Face& face, WrongKind kind) {
  engine::TimelineBuilder b(WrongAnswer::kFrames);
  engine::Placement button{1, "a", 1, WrongAnswer::kFrames, art::button(face), {}, {}};
  // A swing of up to 22 to each side every five frames, shrinking steadily to the clip's end. It
  // is 0 at `n` 0, so the resting button stands exactly in its slot. Without the cast to double
  // the division would give 0 on each frame and the swing would not die down.
  button.motion = [](int n) {
    double fade = 1 - double(n) / WrongAnswer::kFrames;
    return Transform{std::sin(n * std::numbers::pi / 2.5) * 22 * fade, 0, 1, 1, 0, 1};
  };
  b.place(button);
  if (kind == WrongKind::OwnReaction) {
    // Starts on frame 2, so it is missing while the answer rests. Its centre is 40 above the
    // button's top edge, half its own size, so it stands on that edge: for a height of 210 it
    // covers -185 to -105. The height is copied because `face` is only a reference to the caller's
    // value.
    engine::Placement sprout{2,
                             "",
                             2,
                             WrongAnswer::kFrames,
                             art::group([h = face.height](engine::Container& c) {
                               c.addChild(art::picture("seedling", 80, 0, -h / 2 - 40));
                               c.setPointerTransparent(true);
                             }),
                             {},
                             {}};
    sprout.motion = [](int n) { return Transform{0, 0, 1, 1, std::sin(n * std::numbers::pi / 2) * 18, 1}; };
    b.place(sprout);
  }
  return b.build();
}

// The question: its words on a card, a small speaker to hear it again, and the things to count.
std::shared_ptr<const engine::Timeline> questionLook(const QuizStep& step) {
  // A single frame with the voice on it, so the question is spoken as the clip comes in.
  engine::TimelineBuilder b(1);
  b.sound(1, step.voice);
  art::Face card;
  card.width = 860;
  card.height = 120;
  card.colour = art::kPaper;
  // A voice missing from the table gives an empty card. The `std::max` below then keeps the
  // division from being by zero, and the size stays 46. Up to 28 bytes of text keep that size; 40
  // bytes come down to 32.5.
  card.text = std::string(voiceText(step.voice));
  // Long questions in smaller letters, so that the words keep clear of the speaker.
  card.textSize = std::min(46.0, 1300.0 / std::max<size_t>(card.text.size(), 1));
  b.place(1, "a", 1, 1, art::button(card));
  b.place(3, "", 1, 1, art::group([](engine::Container& c) {
            c.addChild(art::picture("speaker-high-volume", 52, 392, 0));
            c.setPointerTransparent(true);
          }));
  if (step.count > 0) {
    b.place(2, "", 1, 1, art::group([picture = step.countPicture, count = step.count](engine::Container& c) {
              auto& g = c.graphics();
              // The darker panel is drawn first and 6 lower, so a rim of it shows under the
              // lighter one like a shadow.
              g.beginFill(art::darker(art::kPaper, 0.08));
              g.drawRoundRect(-430, 80, 860, 200, 40);
              g.beginFill(art::kPaper);
              g.drawRoundRect(-430, 74, 860, 200, 40);
              g.endFill();
              // Up to five things stand in one row, more in two, the upper taking the odd one.
              // Seven give four to a row in cells of 150, with pictures of 84 so that rows 92
              // apart don't touch. The second row then holds min(4, 7 - 4) = 3, centred on its own
              // count at -150, 0 and 150. The rows lie at 128 and 220, either side of the panel's
              // middle at 174.
              int perRow = count <= 5 ? count : (count + 1) / 2;
              int rows = count <= 5 ? 1 : 2;
              double cell = std::min(150.0, 800.0 / perRow);
              double size = std::min(cell * 0.86, rows == 1 ? 150.0 : 84.0);
              for (int k = 0; k < count; ++k) {
                int row = k / perRow, col = k % perRow;
                int inRow = std::min(perRow, count - row * perRow);
                double x = (col - (inRow - 1) / 2.0) * cell;
                double y = 174 + (rows == 1 ? 0 : (row - 0.5) * 92);
                c.addChild(art::picture(picture, size, x, y));
              }
              c.setPointerTransparent(true);
            }));
  }
  return b.build();
}

// Frame 1 is empty, so the halo can stand on the root unseen until its clip goes to frame 2.
std::shared_ptr<const engine::Timeline> haloLook(double size) {
  engine::TimelineBuilder b(2);
  b.place(1, "", 2, 2, art::group([size](engine::Container& c) {
            auto& g = c.graphics();
            // From the largest ring to the smallest, each laid over the last. The see-through
            // fills add up, so the glow is strongest near the answer; for a size of 210 the radii
            // run from 199.5 down to 136.5.
            for (int ring = 0; ring < 4; ++ring) {
              g.beginFill(art::mix(0xFFF59D, 0xFFD54F, ring / 3.0), 0.35);
              g.drawCircle(0, 0, size * (0.95 - ring * 0.1));
            }
            g.endFill();
            c.setPointerTransparent(true);
          }));
  return b.build();
}

// The praise, in place of the question: its words pop in, stars fly, hands clap.
std::shared_ptr<const engine::Timeline> rewardLook(int k) {
  // The praise alternates: "well_done" for steps 0, 2, 4 and "great" for 1, 3, 5. The same name
  // picks the sound and the caption, so the words shown match the voice. Nothing is placed on
  // frame 1, so the reward shows nothing while it waits there.
  const bool great = k % 2 == 1;
  engine::TimelineBuilder b(QuizReward::kAdvanceFrame);
  b.sound(3, great ? "great" : "well_done");
  const int last = QuizReward::kAdvanceFrame;
  engine::Placement words{1,
                          "",
                          2,
                          last,
                          art::group([great](engine::Container& c) {
                            auto& g = c.graphics();
                            g.beginFill(art::darker(0xFFD54F, 0.25));
                            g.drawRoundRect(-330, -58, 660, 126, 60);
                            g.beginFill(0xFFD54F);
                            g.drawRoundRect(-330, -66, 660, 126, 60);
                            g.endFill();
                            c.addChild(art::caption(voiceText(great ? "great" : "well_done"), 64, art::kInk, 0, -4));
                            c.setPointerTransparent(true);
                          }),
                          {},
                          {}};
  // Six frames of pop, going past full size to 1.12 and back. The test on `n` keeps the index
  // inside the table, because the words stay long after it ends.
  words.motion = [](int n) {
    constexpr double kSteps[] = {0.2, 0.6, 1.0, 1.12, 1.05, 1.0};
    double s = n < 6 ? kSteps[n] : 1.0;
    return Transform{kQuestionAt.x, kQuestionAt.y, s, s, 0, 1};
  };
  b.place(words);
  engine::Placement hands{2,
                          "",
                          2,
                          last,
                          art::group([](engine::Container& c) {
                            c.addChild(art::picture("clapping-hands", 120, 0, 0));
                            c.setPointerTransparent(true);
                          }),
                          {},
                          {}};
  // The absolute value makes each half wave a clap, so the hands swell once every six frames and
  // never go below their full size.
  hands.motion = [](int n) {
    double clap = 1 + 0.12 * std::abs(std::sin(n * std::numbers::pi / 6));
    return Transform{150, 600, clap, clap, 0, 1};
  };
  b.place(hands);
  // Six stars a sixth of a turn apart fly from 60 to 320 out in 30 frames, along an ellipse
  // flattened to 0.6 in height. They fade to 0.3, not to nothing, and then turn on the spot until
  // the clip ends.
  for (int s = 0; s < 6; ++s) {
    double angle = s * std::numbers::pi / 3 + 0.3;
    engine::Placement star{3 + s,
                           "",
                           3,
                           last,
                           art::group([](engine::Container& c) {
                             c.addChild(art::picture("glowing-star", 60, 0, 0));
                             c.setPointerTransparent(true);
                           }),
                           {},
                           {}};
    star.motion = [angle](int n) {
      double t = std::min(1.0, n / 30.0);
      double r = 60 + 260 * t;
      return Transform{kQuestionAt.x + std::cos(angle) * r,
                       kQuestionAt.y + 40 + std::sin(angle) * r * 0.6,
                       1,
                       1,
                       n * 8.0,
                       1 - t * 0.7};
    };
    b.place(star);
  }
  return b.build();
}

// The sprout is there from frame 1 and stands still on it; the voice comes on frame 2, so a clip
// resting on frame 1 is silent.
std::shared_ptr<const engine::Timeline> mascotLook() {
  constexpr int kFrames = 30;
  engine::TimelineBuilder b(kFrames);
  b.sound(2, "try_again");
  engine::Placement sprout{1,
                           "",
                           1,
                           kFrames,
                           art::group([](engine::Container& c) {
                             c.addChild(art::picture("seedling", 130, 0, 0));
                             c.setPointerTransparent(true);
                           }),
                           {},
                           {}};
  sprout.motion = [](int n) {
    // One shake takes six frames, and its reach shrinks from 16 towards 0 at the end. Dividing by
    // a double matters here: with two integers the quotient would be 0 on each frame.
    double shake = n == 0 ? 0 : std::sin(n * std::numbers::pi / 3) * 16 * (1 - n / double(kFrames));
    return Transform{0, 0, 1, 1, shake, 1};
  };
  b.place(sprout);
  // From the frame after its voice's, so that it shows only once its voice has had its turn.
  b.place(2, "", 3, kFrames - 2, art::group([](engine::Container& c) {
            auto& g = c.graphics();
            g.beginFill(art::kPaper);
            g.lineStyle(4, art::darker(art::kPaper, 0.25));
            // Left of the sprout and below the answers, so that it covers none of them.
            g.drawRoundRect(-285, -50, 215, 70, 34);
            g.endFill();
            c.addChild(art::caption(voiceText("try_again"), 34, art::kInk, -177, -15));
            c.setPointerTransparent(true);
          }));
  return b.build();
}

// Frames 1 and 60 are empty, so nothing shows before the bursts or after them.
std::shared_ptr<const engine::Timeline> fireworksLook() {
  constexpr int kFrames = 60;
  engine::TimelineBuilder b(kFrames);
  const Point bursts[] = {{220, 200}, {1060, 180}, {420, 120}, {880, 260}, {640, 90}};
  // The bursts start six frames apart, on 2, 8, 14, 20 and 26, and all end on 59. Each holds full
  // strength for 30 frames and then fades over 20, so the first is gone by frame 52, while the
  // last is still at 0.85 when its placement ends. The lambda copies `at`, since `bursts` lives
  // only as long as this call.
  for (int k = 0; k < 5; ++k) {
    Point at = bursts[k];
    int from = 2 + k * 6;
    engine::Placement burst{k,
                            "",
                            from,
                            kFrames - 1,
                            art::group([](engine::Container& c) {
                              c.addChild(art::picture("fireworks", 200, 0, 0));
                              c.setPointerTransparent(true);
                            }),
                            {},
                            {}};
    burst.motion = [at](int n) {
      double s = std::min(1.0, 0.2 + n / 8.0);
      double fade = n < 30 ? 1 : std::max(0.0, 1 - (n - 30) / 20.0);
      return Transform{at.x, at.y, s, s, 0, fade};
    };
    b.place(burst);
  }
  return b.build();
}

// The win: a trophy grows, confetti swings and the words say so; at the rest frame a big
// button waits to play it on, and on the way out everything rises away.
std::shared_ptr<const engine::Timeline> winLook() {
  constexpr int kLast = QuizWin::kLastFrame;
  constexpr int kRest = QuizWin::kRestFrame;
  engine::TimelineBuilder b(kLast);
  b.sound(2, "quiz_win");
  // How far the way out has gone: 0 up to the rest frame, then up to 1 over 40 frames. It takes a
  // frame of the whole clip, while a motion's `n` starts at its own placement, so each caller adds
  // its first frame (1, 10 or 20). With a wrong number added, that part would leave early or late.
  auto leaving = [](int frame) { return frame <= kRest ? 0.0 : std::min(1.0, (frame - kRest) / 40.0); };
  engine::Placement trophy{1,
                           "",
                           1,
                           kLast,
                           art::group([](engine::Container& c) {
                             auto& g = c.graphics();
                             g.beginFill(0xFFF8E1);
                             g.drawCircle(0, 0, 200);
                             g.endFill();
                             c.addChild(art::picture("trophy", 260, 0, 0));
                             c.setPointerTransparent(true);
                           }),
                           {},
                           {}};
  // Grown by `n` 13, the trophy bobs 10 up and down every 48 frames. Twenty frames after the rest
  // frame it is 250 higher and half faded.
  trophy.motion = [leaving](int n) {
    double grow = std::min(1.0, 0.2 + n / 16.0);
    double bob = std::sin(n * std::numbers::pi / 24) * 10;
    double away = leaving(n + 1);
    return Transform{640, 330 + bob - away * 500, grow, grow, 0, 1 - away};
  };
  b.place(trophy);
  engine::Placement words{2,
                          "",
                          10,
                          kLast,
                          art::group([](engine::Container& c) {
                            c.addChild(art::caption(voiceText("quiz_win"), 64, art::kInk, 0, 0));
                            c.setPointerTransparent(true);
                          }),
                          {},
                          {}};
  words.motion = [leaving](int n) {
    double s = std::min(1.0, 0.3 + n / 8.0);
    double away = leaving(n + 10);
    return Transform{640, 100 - away * 300, s, s, 0, 1 - away};
  };
  b.place(words);
  // The second ball's swing runs 12 frames ahead in a cycle of 36, so the two don't move in step.
  for (int k = 0; k < 2; ++k) {
    engine::Placement confetti{3 + k,
                               "",
                               20,
                               kLast,
                               art::group([](engine::Container& c) {
                                 c.addChild(art::picture("confetti-ball", 150, 0, 0));
                                 c.setPointerTransparent(true);
                               }),
                               {},
                               {}};
    double x = k == 0 ? 300 : 980;
    confetti.motion = [x, k, leaving](int n) {
      double swing = std::sin((n + k * 12) * std::numbers::pi / 18) * 12;
      double away = leaving(n + 20);
      return Transform{x, 380 - away * 600, 1, 1, swing, 1 - away};
    };
    b.place(confetti);
  }
  art::Face go;
  go.round = true;
  go.width = go.height = 170;
  go.colour = 0x66BB6A;
  go.picture = "check-mark-button";
  // Built once, outside the factory, so each button made from this placement shares one look.
  auto buttonLook = engine::TimelineBuilder(1).place(1, "a", 1, 1, art::button(go)).build();
  engine::Placement button{
      5, "", kRest, kLast, [buttonLook] { return std::make_shared<QuizWinButton>(buttonLook); }, {}, {}};
  // Unlike the other parts the button doesn't follow `leaving`: it comes in on the rest frame and
  // beats in place, by 6 hundredths either way every 16 frames, up to the clip's last frame.
  button.motion = [](int n) {
    double beat = 1 + 0.06 * std::sin(n * std::numbers::pi / 8);
    return Transform{640, 600, beat, beat, 0, 1};
  };
  b.place(button);
  return b.build();
}

// Puts one step on a single root frame. Besides the frame, `k` settles the order of the answers,
// their tile colours and the praise. The factories keep their own copies of the texts and looks
// they need.
void placeStep(engine::TimelineBuilder& root, const Quiz& quiz, int k) {
  const QuizStep& step = quiz.steps[k];
  const int frame = app::at(root, quiz.scene, app::itemFrame(quiz.scene, k));
  const Row row = answerRow(step);
  const std::vector<int> order = answerOrder(step, k);

  kQuestion.place(
      root, frame, frame,
      [voice = step.voice, item = step.item, look = questionLook(step)] {
        return std::make_shared<QuizQuestion>(voice, item, look);
      },
      {kQuestionAt.x, kQuestionAt.y});

  // The wrong answers stand inside `no`, which the reward hides while it plays.
  engine::TimelineBuilder wrong(1);
  // `order` maps places to answers: with {2, 0, 1} the right answer, index 0, stands in the
  // middle. The tile colour depends on the step and the place (3, 4, 5 for step 1), not on the
  // index, so it gives no hint of which answer is right.
  for (int slot = 0; slot < int(order.size()); ++slot) {
    const int index = order[slot];
    const Point at = answerAt(step, slot);
    const art::Face face = answerFace(step.answers[index], row.size, k * 3 + slot);
    if (index == 0) {
      kHalo.place(root, frame, frame,
                  [look = haloLook(row.size)] { return std::make_shared<AnswerHalo>(look); }, {at.x, at.y});
      // Placed without a name: `handParts` reaches it by going through the root's children.
      root.place(
          kRightDepth, "", frame, frame,
          [kind = quiz.right, look = rightLook(face)] { return std::make_shared<RightAnswer>(kind, look); },
          {at.x, at.y});
    } else {
      // The slot is also the depth inside `no`, so each wrong answer has its own; the right
      // answer's slot stays free.
      wrong.place(slot, "", 1, 1,
                  [kind = quiz.wrong, look = wrongLook(face, quiz.wrong)] {
                    return std::make_shared<WrongAnswer>(kind, look);
                  },
                  {at.x, at.y});
    }
  }
  kWrongAnswers.place(root, frame, frame, [look = wrong.build()] {
    auto answers = std::make_shared<engine::MovieClip>("QuizWrongAnswers", look);
    // The script holds a plain pointer because the clip keeps the script: a shared pointer would
    // make the clip own itself, and it would never be freed.
    answers->addFrameScript(1, [raw = answers.get()] { raw->stop(); });
    return answers;
  });

  rewardOf(quiz).place(root, frame, frame,
                       [look = rewardLook(k)] { return std::make_shared<QuizReward>(look); });
}

// Needs at least one step, because the mascot's frames run from the first step to `steps - 1`. A
// single placement covers them all, unlike the other parts, which are placed anew for each step.
void placeQuiz(engine::TimelineBuilder& root, const Quiz& quiz) {
  const int steps = int(quiz.steps.size());
  for (int k = 0; k < steps; ++k) placeStep(root, quiz, k);
  kMascot.place(root, app::at(root, quiz.scene, app::itemFrame(quiz.scene, 0)),
                app::at(root, quiz.scene, app::itemFrame(quiz.scene, steps - 1)),
                [look = mascotLook()] { return std::make_shared<OneShot>("QuizMascot", look, true); },
                {kMascotAt.x, kMascotAt.y});

  // The win frame follows the steps, the scene's last.
  const int win = app::at(root, quiz.scene, app::scene(quiz.scene).length);
  // The scene's length must be beyond the last step's frame. If the two were equal, the win and
  // the last question would meet on one frame at one depth.
  root.place(kWinDepth, "", win, win, [look = winLook()] { return std::make_shared<QuizWin>(look); });
  // The end of a quiz is a natural break: an interstitial may be offered there.
  app::placeWaitPanel(root, win);
  kFireworks.place(root, win, win, [look = fireworksLook()] {
    return std::make_shared<OneShot>("QuizFireworks", look, true);
  });
}

// Hands the parts of the screen shown to the clips on it that drive them: those on the root,
// and the wrong answers inside `no`.
void handParts(app::Root& root, const app::RootPart<QuizReward>& reward) {
  // Not every part is on every screen: a step has no fireworks, and the win has no question or
  // answers. Clips that take the parts must expect some to be missing.
  QuizParts parts{kQuestion.findOn(root), kHalo.findOn(root),   kWrongAnswers.findOn(root),
                  reward.findOn(root),    kMascot.findOn(root), kFireworks.findOn(root)};
  // Looks at direct children only, which is why the answers inside `no` need a call of their own.
  // Children that don't use the parts fail the cast and are passed over.
  auto handTo = [&parts](const engine::Container& holder) {
    for (const auto& child : holder.children()) {
      if (auto* user = dynamic_cast<UsesQuizParts*>(child.get())) user->useParts(parts);
    }
  };
  handTo(root);
  if (parts.wrongAnswers) handTo(*parts.wrongAnswers);
}

// Every screen of a quiz, its steps and its win, hands its parts over as the root enters it.
std::unique_ptr<app::Room> openQuizzes(app::Root& root) {
  // Runs from the first step's frame through the scene's last, so the win is included. The frames
  // must match those `placeQuiz` fills; both take them from `itemFrame` and the scene's length.
  for (const auto& quiz : quizzes()) {
    for (int frame = app::itemFrame(quiz.scene, 0); frame <= app::scene(quiz.scene).length; ++frame)
      root.addFrameSteps(quiz.scene, frame, [&root, &reward = rewardOf(quiz)] { handParts(root, reward); });
  }
  // No room object is needed: the registered frame steps do all the work.
  return nullptr;
}

}  // namespace

// The second band is for the wait panel that `placeQuiz` puts on the win frames.
app::RoomKind quizRoom() {
  return {app::RoomId::Quiz,
          {app::kScreenBand, app::kWaitPanelBand},
          [](engine::TimelineBuilder& root) {
            for (const auto& quiz : quizzes()) placeQuiz(root, quiz);
          },
          openQuizzes};
}

}  // namespace lessons
