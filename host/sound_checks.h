#pragma once

#include <map>

#include "engine/runtime.h"

namespace host {

// Checks, after a tick, what the child hears against what it sees, each writing a failure line
// the tests look for:
//   - voices: no two voice lines sound at once;
//   - captions: a voice line said while captions show (texts named app::art::kCaption) is
//     written in one of them, in the same words (case and punctuation aside). A line is looked
//     at on the tick after it starts (its caption may come in a frame after it) and every fourth
//     tick after that while it sounds.
class SoundChecks {
 public:
  explicit SoundChecks(engine::Runtime& runtime) : runtime_(runtime) {}
  void checkVoices();
  void checkCaptions();

 private:
  engine::Runtime& runtime_;
  std::map<engine::SoundHandle, int> ticksHeard_;  // the voice lines sounding, and for how long
};

}  // namespace host
