/*
 * Finds a lesson's rows and narrations in the generated tables by linear search, handing out spans
 * and references into them, not copies.
 */
#include "lessons/lesson_content.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace lessons {

std::span<const ContentRow> rowsOf(ContentKind kind) {
  auto first =
      std::find_if(kContent.begin(), kContent.end(), [&](const ContentRow& r) { return r.kind == kind; });
  // Ends at the first row of another kind, so rows of a kind must stand together; an absent kind
  // gives an empty span.
  auto last = std::find_if(first, kContent.end(), [&](const ContentRow& r) { return r.kind != kind; });
  return {first, last};
}

namespace {

const NarrationMember& memberFor(const LessonScene& lesson, std::string_view key) {
  for (const auto& member : kNarrationMembers) {
    // A lesson and its tracing twin share row keys, so the key alone would not tell them apart.
    if (member.lesson == lesson.name && member.key == key) return member;
  }
  throw std::logic_error("no narration for the " + std::string(lesson.name) + " screen " + std::string(key));
}

}  // namespace

const NarrationMember& narrationOf(const LessonScene& lesson, const ContentRow& row) {
  return memberFor(lesson, row.key);
}

const NarrationMember& chooserNarrationOf(const LessonScene& lesson) { return memberFor(lesson, "chooser"); }

}  // namespace lessons
