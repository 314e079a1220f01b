#include "lessons/lesson_content.h"

#include <algorithm>

namespace lessons {

std::span<const ContentRow> rowsOf(ContentKind kind) {
  auto first =
      std::find_if(kContent.begin(), kContent.end(), [&](const ContentRow& r) { return r.kind == kind; });
  auto last = std::find_if(first, kContent.end(), [&](const ContentRow& r) { return r.kind != kind; });
  return {first, last};
}

}  // namespace lessons
