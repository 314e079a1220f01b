/*
 * Builds the round face an earned sticker shows, from the activity and scene that earn it.
 * stickerFace sets the disc, its size and a paper colour, then the activity's case overwrites what
 * differs. Lesson and quiz-step stickers go through lessonPicture, which looks the item up in the
 * lesson content; the rest use navigation's faces or the item's text with a badge.
 */
#include <algorithm>

#include "lessons/lesson_content.h"
#include "lessons/lessons_room.h"
#include "navigation/navigation.h"
#include "stickers/stickers_room.h"

namespace stickers {

namespace {

using app::Activity;
using app::SceneId;
using lessons::ContentKind;

// The result points into the content table, so callers subtract the table's start to get the row's
// index for a tile colour. Null when no key matches.
const lessons::ContentRow* rowOf(std::string_view key, ContentKind kind) {
  auto rows = lessons::rowsOf(kind);
  auto found = std::find_if(rows.begin(), rows.end(), [&](const lessons::ContentRow& r) { return r.key == key; });
  return found == rows.end() ? nullptr : &*found;
}

ContentKind kindOf(SceneId scene) {
  switch (scene) {
    case SceneId::Numbers:
    case SceneId::TraceNumbers:
      return ContentKind::Number;
    case SceneId::Colours:
      return ContentKind::Colour;
    case SceneId::Shapes:
      return ContentKind::Shape;
    // Scenes not named above are looked up among the letters; an item that is no letter then finds
    // no row.
    default:
      return ContentKind::Letter;
  }
}

// The lesson screen's own picture: a letter's first thing, the thing a number counts, the
// colour's blob of paint, the shape.
void lessonPicture(art::Face& face, const app::Sticker& sticker) {
  const lessons::ContentRow* row = rowOf(sticker.item, kindOf(sticker.scene));
  if (!row) {
    face.text = sticker.item;
    return;
  }
  if (row->kind == ContentKind::Colour || row->kind == ContentKind::Shape) {
    face.drawing = lessons::drawingOf(*row);
    // A shape keeps the paper colour stickerFace gave it.
    if (row->kind == ContentKind::Colour) face.colour = art::groundFor(art::colourOf(row->key));
  } else {
    face.picture = std::string(row->things[0].picture);
    face.colour = art::mix(art::tileColour(int(row - lessons::rowsOf(row->kind).data())), art::kPaper, 0.6);
  }
}

}  // namespace

art::Face stickerFace(const app::Sticker& sticker, double size) {
  art::Face face;
  face.round = true;
  face.width = face.height = size;
  face.colour = art::kPaper;
  const int k = app::itemOn(sticker.scene, sticker.frame);
  switch (sticker.activity) {
    case Activity::Lesson:
    case Activity::QuizStep:
      lessonPicture(face, sticker);
      break;
    case Activity::Write:
      // The letter or numeral written, with the write menu's crayon.
      if (const auto* row = rowOf(sticker.item, kindOf(sticker.scene)))
        face.colour = art::tileColour(int(row - lessons::rowsOf(row->kind).data()));
      face.text = sticker.item;
      face.badge = "crayon";
      break;
    case Activity::Puzzle:
    case Activity::Find:
    case Activity::Colouring:
      face.picture = std::string(navigation::itemPicture(sticker.scene, k));
      // An item without a picture of its own borrows its scene's menu picture.
      if (face.picture.empty()) face.picture = navigation::entryFace(sticker.scene).picture;
      face.colour = art::mix(art::tileColour(k + 3), art::kPaper, 0.6);
      break;
    case Activity::Memory:
      // The last character's code picks the colour, so "4" gives 52; back() must not be called on
      // an empty string.
      face.colour = art::tileColour(sticker.item.empty() ? 0 : int(sticker.item.back()));
      face.text = sticker.item;
      face.badge = "pair-of-cards";
      break;
    case Activity::Dots: {
      // A negative index falls back to picture 0.
      art::Face dots = navigation::dotsPictureFace(std::max(0, k));
      face.colour = dots.colour;
      face.drawing = dots.drawing;
      break;
    }
    case Activity::Quiz: {
      // Copied field by field, so that the disc keeps its own size and roundness.
      art::Face quiz = navigation::entryFace(sticker.scene);
      face.colour = quiz.colour;
      face.picture = quiz.picture;
      face.text = quiz.text;
      face.drawing = quiz.drawing;
      face.badge = quiz.badge;
      break;
    }
  }
  return face;
}

}  // namespace stickers
