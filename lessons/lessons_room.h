#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/room.h"
#include "lessons/lesson_content.h"
#include "navigation/navigation.h"

namespace lessons {

// The lesson scenes' intros, choosers and screens.
app::RoomKind lessonsRoom();

// What a colour or a shape screen shows its colour or shape by.
app::art::Drawing drawingOf(const ContentRow& row);

// The lesson screens' children of the root that their clips find on the frame shown.
inline constexpr app::RootPart<> kIntro{"abc", navigation::kScreenDepth};
inline constexpr app::RootPart<> kNarration{"ss", navigation::kScreenDepth};
inline constexpr app::RootPart<> kCompanion{"a", navigation::kCompanionDepth};
// The picture clips `a1` to `a3` that a narration starts in turn.
inline constexpr std::array<app::RootPart<>, 3> kPictures{{
    {"a1", navigation::kCompanionDepth + 1},
    {"a2", navigation::kCompanionDepth + 2},
    {"a3", navigation::kCompanionDepth + 3},
}};
// The colour chooser's rainbow, played by its toy.
inline constexpr app::RootPart<> kRainbow{"sx", navigation::kCompanionDepth + 3};

// The part a narration cue starts: the companion or one of the pictures.
inline const app::RootPart<>& cuedPart(std::string_view name) {
  if (name == kCompanion.name) return kCompanion;
  for (const auto& part : kPictures) {
    if (part.name == name) return part;
  }
  throw std::invalid_argument("no lesson part " + std::string(name) + " for a narration to start");
}

}  // namespace lessons
