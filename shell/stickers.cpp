// The sticker catalogue, made here where every room's content table can be read: the lessons'
// rows, the quizzes, the puzzle screens, the memory levels and the colouring and dots screens.
#include <string>
#include <vector>

#include "app/progress.h"
#include "games/memory/memory_game.h"
#include "games/puzzle/puzzle_members.h"
#include "lessons/lesson_content.h"
#include "lessons/quiz_content.h"

namespace app {

namespace {

// A game's sticker says its own line of the voice table, `sticker_<activity>_<item>`.
Sticker gameSticker(Activity activity, int number, SceneId scene, int frame) {
  std::string item = std::to_string(number);
  return {activity, item, StickerPage::Games, "sticker_" + std::string(activityName(activity)) + "_" + item, scene,
          frame};
}

StickerPage pageOf(lessons::ContentKind kind) {
  switch (kind) {
    case lessons::ContentKind::Letter:
      return StickerPage::Letters;
    case lessons::ContentKind::Number:
      return StickerPage::Numbers;
    case lessons::ContentKind::Colour:
    case lessons::ContentKind::Shape:
      return StickerPage::ColoursAndShapes;
  }
  return StickerPage::Games;
}

std::vector<Sticker> catalogue() {
  std::vector<Sticker> out;
  // A lesson scene's item screens show its rows in order; a tracing lesson's are write screens.
  for (StickerPage page : {StickerPage::Letters, StickerPage::Numbers, StickerPage::ColoursAndShapes}) {
    for (const auto& lesson : lessons::kLessonScenes) {
      if (pageOf(lesson.kind) != page) continue;
      const auto rows = lessons::rowsOf(lesson.kind);
      for (size_t k = 0; k < rows.size(); ++k) {
        out.push_back({lesson.tracing ? Activity::Write : Activity::Lesson, std::string(rows[k].key), page,
                       std::string(rows[k].nameSound), lesson.scene, itemFrame(lesson.scene, int(k))});
      }
    }
  }
  int puzzle = 0;
  for (const auto& screen : games::puzzle::kPuzzleScreens) {
    const int frame = itemFrame(screen.scene, screen.item);
    if (screen.member == games::puzzle::kTapFindClass) {
      out.push_back(gameSticker(Activity::Find, 1, screen.scene, frame));
    } else {
      out.push_back(gameSticker(Activity::Puzzle, ++puzzle, screen.scene, frame));
    }
  }
  for (const auto& level : games::kMemoryLevels)
    out.push_back(gameSticker(Activity::Memory, level.level, SceneId::Memory, games::startFrame(level)));
  for (int k = 0; k < itemCount(SceneId::Paint); ++k)
    out.push_back(gameSticker(Activity::Colouring, k + 1, SceneId::Paint, itemFrame(SceneId::Paint, k)));
  for (int k = 0; k < itemCount(SceneId::Dots); ++k)
    out.push_back(gameSticker(Activity::Dots, k + 1, SceneId::Dots, itemFrame(SceneId::Dots, k)));
  // A quiz is won on the frame after its last step.
  int quiz = 0;
  for (const auto& q : lessons::quizzes()) out.push_back(gameSticker(Activity::Quiz, ++quiz, q.scene, scene(q.scene).length));
  return out;
}

}  // namespace

std::span<const Sticker> stickers() {
  static const std::vector<Sticker> all = catalogue();
  return all;
}

}  // namespace app
