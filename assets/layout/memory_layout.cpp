#include "assets/layout/layout.h"

namespace layout {

void placeMemoryGame(engine::TimelineBuilder&) {}

}  // namespace layout
