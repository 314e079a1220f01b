/*
 * Compares the voice lines the mixer is playing with each other and with the caption texts visible
 * on the stage, and reports a mismatch through the runtime's fail(). The voice check looks at the
 * present moment alone, while the caption check counts ticks per sound handle from call to call,
 * so it has to be called once a tick.
 */
#include "host/sound_checks.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "app/art.h"
#include "engine/text_field.h"
#include "lessons/voice_lines.h"

namespace host {

namespace {

// The words, lower case, without punctuation.
std::vector<std::string> wordsOf(std::string_view text) {
  // Starts with one empty word to append to. A run of separators opens just one new word, and an
  // empty last one is dropped: "Don't stop!" gives "don't" and "stop", and an empty text gives no
  // words.
  std::vector<std::string> words(1);
  for (char c : text) {
    // std::isalnum is undefined for negative values, which a plain char may hold.
    auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '\'') {
      words.back() += char(std::tolower(u));
    } else if (!words.back().empty()) {
      words.emplace_back();
    }
  }
  if (words.back().empty()) words.pop_back();
  return words;
}

// A hidden or fully transparent ancestor hides the object too, so the whole parent chain is
// walked.
bool shows(const engine::DisplayObject& o) {
  for (const engine::DisplayObject* at = &o; at; at = at->parent()) {
    if (!at->visible() || at->alpha() <= 0) return false;
  }
  return true;
}

void collectCaptions(const engine::DisplayObject& from, std::vector<std::string>& out) {
  if (auto* field = dynamic_cast<const engine::TextField*>(&from); field && field->name() == app::art::kCaption) {
    if (shows(*field)) out.push_back(field->text());
  }
  if (auto* container = dynamic_cast<const engine::Container*>(&from)) {
    for (const auto& child : container->children()) collectCaptions(*child, out);
  }
}

}  // namespace

void SoundChecks::checkVoices() {
  std::vector<std::string> speaking;
  for (const auto& name : runtime_.mixer().playing()) {
    if (runtime_.soundLibrary().isVoice(name)) speaking.push_back(name);
  }
  if (speaking.size() > 1) runtime_.fail("voices", speaking[0] + " and " + speaking[1] + " sound at once");
}

void SoundChecks::checkCaptions() {
  constexpr int kEvery = 4;
  std::map<engine::SoundHandle, int> heard;
  for (const auto& sound : runtime_.mixer().playingSounds()) {
    if (!runtime_.soundLibrary().isVoice(sound.name)) continue;
    // A handle not met before starts from 0, so its first tick counts 1 and it is looked at on
    // ticks 2, 6, 10 and so on. The count is kept before the skips below, so they don't disturb
    // it.
    int ticks = heard[sound.handle] = ticksHeard_[sound.handle] + 1;
    // From its second tick: a caption may come in on the frame after its voice starts.
    if (ticks % kEvery != 2) continue;
    std::string_view line = lessons::spokenWords(sound.name);
    if (line.empty()) continue;
    std::vector<std::string> captions;
    collectCaptions(runtime_.stage(), captions);
    if (captions.empty()) continue;
    auto said = wordsOf(line);
    // One caption with the same words in the same order is enough, whatever the others say.
    if (std::any_of(captions.begin(), captions.end(), [&](const std::string& c) { return wordsOf(c) == said; })) {
      continue;
    }
    std::string shown;
    for (const auto& c : captions) shown += (shown.empty() ? "'" : ", '") + c + "'";
    runtime_.fail("captions", sound.name + " says '" + std::string(line) + "' under the captions " + shown);
  }
  // Replacing the whole map forgets the handles that no longer sound.
  ticksHeard_ = std::move(heard);
}

}  // namespace host
