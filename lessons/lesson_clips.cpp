/*
 * Gives the clips of the lessons their behaviour by hanging scripts on timeline frames. The clips
 * stop on frame 1 and wait there for a click or for another clip to start them, usually from frame
 * 2. They reach one another through the root, as its narration, its companion or a child of the
 * companion, and look these up at the moment of use, so the part has to be on the root's current
 * frame when a script runs.
 */
#include "lessons/lesson_clips.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>
#include <stdexcept>

#include "app/room.h"
#include "engine/runtime.h"
#include "lessons/lessons_room.h"

namespace lessons {

namespace {

// The part on the frame the root of `from` shows, looked up now.
engine::MovieClip& partOf(const engine::DisplayObject& from, const app::RootPart<>& part) {
  return part.on(app::rootOf(from));
}

// The child of the root's companion clip, looked up now.
engine::MovieClip& inCompanion(const engine::DisplayObject& from, std::string_view name) {
  return partOf(from, kCompanion).child<engine::MovieClip>(name);
}

// Callers do this inside their frame 1 script, so it happens again whenever that script runs, with
// the same name and owner.
void onClick(engine::MovieClip& owner, std::string_view child, std::function<void(engine::Event&)> run) {
  owner.child(child).addEventListener(engine::EventType::Click, "aa", &owner, std::move(run));
}

// Finds a table row by its class name and returns a reference into the table. An unknown name
// throws instead of yielding a default.
template <class Member, size_t N>
const Member& memberNamed(const std::array<Member, N>& table, std::string_view className, const char* kind) {
  for (const auto& m : table) {
    if (m.className == className) return m;
  }
  throw std::invalid_argument(std::string("no ") + kind + " member " + std::string(className));
}

}  // namespace

engine::TimelineBuilder IntroClip::frames(const LessonScene& lesson) {
  engine::TimelineBuilder builder(lesson.introEnd);
  // The voice sits on frame 2 because the clip rests on frame 1, so it starts when the clip is
  // played.
  builder.sound(2, std::string(lesson.introVoice));
  return builder;
}

IntroClip::IntroClip(const LessonScene& lesson, std::shared_ptr<const engine::Timeline> timeline)
    : MovieClip(std::string(lesson.introClass), std::move(timeline)), lesson_(lesson) {
  addFrameScript(1, [this] { stop(); });
  // introEnd is also the length frames() gives the timeline, so the last frame of the intro moves
  // the root on to frame 3 of the lesson's scene.
  addFrameScript(lesson_.introEnd, [this] { app::rootOf(*this).gotoAndStop(3, app::nameOf(lesson_.scene)); });
}

engine::TimelineBuilder NarrationClip::frames(const NarrationMember& member) {
  engine::TimelineBuilder builder(member.frames);
  for (const Spoken& word : member.words()) builder.sound(word.first, std::string(word.sound));
  return builder;
}

NarrationClip::NarrationClip(const NarrationMember& member, std::shared_ptr<const engine::Timeline> timeline,
                             std::string_view lessonItem)
    : MovieClip(std::string(member.className), std::move(timeline)) {
  // Steps are gathered by frame so that those sharing a frame run from one script in the order
  // they were added: a cue on the last frame starts its part before the lesson is reported
  // finished.
  std::map<int, std::vector<std::function<void()>>> actions;
  actions[1].push_back([this] { stop(); });
  for (const Cue& cue : member.cues()) {
    const app::RootPart<>& target = cuedPart(cue.target);
    // The script keeps the part's address, so cuedPart has to return one that outlives this clip.
    actions[cue.frame].push_back([this, &target] { partOf(*this, target).gotoAndPlay(2); });
  }
  // A one-frame clip reports nothing: its last frame is the one it rests on, and it would count as
  // finished without having played.
  if (!lessonItem.empty() && totalFrames() > 1) {
    actions[totalFrames()].push_back(
        [this, item = std::string(lessonItem)] { app::rootOf(*this).finished(app::Activity::Lesson, item); });
  }
  for (auto& [frame, steps] : actions) {
    addFrameScript(frame, [steps = std::move(steps)] {
      for (const auto& step : steps) step();
    });
  }
}

PictureClip::PictureClip(std::string className, std::shared_ptr<const engine::Timeline> timeline)
    : MovieClip(std::move(className), std::move(timeline)) {
  addFrameScript(1, [this] { stop(); });
  // Stopping on the last frame leaves the end of the picture showing instead of looping back to
  // frame 1.
  if (totalFrames() > 1) addFrameScript(totalFrames(), [this] { stop(); });
}

// Runs a count in which this clip starts only the first part; the parts then start one another. A
// click silences everything and plays from frame 2, where the parts are reset, through
// kStartsFirstPart to kRestsAt, which brings the clip back to rest.
ChainClip::ChainClip(std::shared_ptr<const engine::Timeline> timeline)
    : MovieClip(std::string(kClassName), std::move(timeline)) {
  addFrameScript(1, [this] {
    stop();
    onClick(*this, "a", [this](engine::Event&) {
      runtime().stopAllSounds();
      gotoAndPlay(2);
    });
  });
  // A count started again first puts every part back to rest, the last one too, which rests lit
  // on its last frame once it has run.
  addFrameScript(2, [this] {
    for (std::string_view part : {"a1", "a2", "a3"}) inCompanion(*this, part).gotoAndStop(1);
  });
  addFrameScript(kStartsFirstPart, [this] { inCompanion(*this, "a1").gotoAndPlay(2); });
  addFrameScript(kRestsAt, [this] { gotoAndStop(1); });
}

ChainPart::ChainPart(const ChainPartMember& member, std::shared_ptr<const engine::Timeline> timeline)
    : MovieClip(std::string(member.className), std::move(timeline)) {
  addFrameScript(1, [this] { stop(); });
  std::string_view next = member.next;
  // The next part is a sibling in the companion. It is started before this one goes back to rest.
  // The name is held as a view, so the member's text must outlive the clip.
  addFrameScript(member.handsOverAt, [this, next] {
    inCompanion(*this, next).gotoAndPlay(2);
    gotoAndStop(1);
  });
}

// Returns null when no member counts to n, so callers have to check.
const CountingMember* countingMemberFor(int n) {
  for (const auto& m : kCountingMembers) {
    if (m.count == n) return &m;
  }
  return nullptr;
}

// Counts from zero: 0 gives "a" and 2 gives "c". It yields letters for k from 0 to 25.
std::string countedName(int k) { return std::string(1, char('a' + k)); }

CountingClip::CountingClip(const CountingMember& member, std::shared_ptr<const engine::Timeline> timeline)
    : MovieClip(std::string(member.className), std::move(timeline)), member_(member) {
  addFrameScript(1, [this] {
    stop();
    onClick(*this, member_.clicked, [this](engine::Event&) {
      runtime().stopAllSounds();
      gotoAndPlay(2);
    });
  });
  // Frame 2 may also be the first cue: the objects are put back to rest before it starts one.
  std::map<int, std::vector<int>> startsAt;
  // Objects with the same cue frame start together: cues 2, 10, 10 give object 0 on frame 2 and
  // objects 1 and 2 on frame 10.
  for (int k = 0; k < member_.count; ++k) startsAt[member_.cues()[k]].push_back(k);
  // Adds an empty list if no cue falls on frame 2 and leaves an existing one alone, so the reset
  // script is there either way.
  startsAt.try_emplace(2);
  for (const auto& [frame, objects] : startsAt) {
    addFrameScript(frame, [this, frame, objects] {
      if (frame == 2) {
        for (int k = 0; k < member_.count; ++k) inCompanion(*this, countedName(k)).gotoAndStop(1);
      }
      for (int k : objects) inCompanion(*this, countedName(k)).gotoAndPlay(2);
    });
  }
}

const TapMember& tapMember(std::string_view className) { return memberNamed(kTapMembers, className, "TapClip"); }

TapClip::TapClip(const TapMember& member, std::shared_ptr<const engine::Timeline> timeline)
    : MovieClip(std::string(member.className), std::move(timeline)), member_(member) {
  addFrameScript(1, [this] {
    stop();
    onClick(*this, "a", [this](engine::Event& e) { clicked(e); });
  });
  // An actionFrame of zero means that the clip sets nothing off in the companion.
  if (member_.actionFrame) {
    addFrameScript(member_.actionFrame, [this] { inCompanion(*this, "aa").gotoAndPlay(member_.actionFrom); });
  }
}

namespace {

// The tap clips under `from` that are saying their word now.
void collectSpeaking(engine::DisplayObject& from, std::vector<TapClip*>& out) {
  if (auto* tap = dynamic_cast<TapClip*>(&from); tap && tap->saysWord()) out.push_back(tap);
  if (auto* container = dynamic_cast<engine::Container*>(&from)) {
    for (const auto& child : container->children()) collectSpeaking(*child, out);
  }
}

}  // namespace

// Judged by the clip's position, not by asking the mixer: a frame 2 sound lasting 12 frames counts
// as being said through frame 14. A stopped clip says nothing.
bool TapClip::saysWord() const {
  if (!playing() || currentFrame() < 2) return false;
  for (const auto& sound : timeline().sounds) {
    if (sound.frame != 2) continue;
    int frames = int(std::ceil(runtime().soundLibrary().durationMs(sound.name) * engine::kFramesPerSecond / 1000));
    if (currentFrame() <= 2 + frames) return true;
  }
  return false;
}

void TapClip::clicked(engine::Event&) {
  bool saysAWord = std::any_of(timeline().sounds.begin(), timeline().sounds.end(),
                               [](const engine::FrameSound& s) { return s.frame == 2; });
  std::vector<TapClip*> speaking;
  // Gathered before any clip is moved, since saysWord() depends on the clips still playing and
  // gotoAndStop could change the children being walked. The clicked clip is among them if it is
  // still saying its own word.
  if (saysAWord || member_.stopsSounds) collectSpeaking(app::rootOf(*this), speaking);
  if (member_.stopsSounds) runtime().stopAllSounds();
  // Sent back to frame 1 so that two words don't run on together; a clip with no word that doesn't
  // stop sounds leaves the others talking.
  for (TapClip* other : speaking) {
    other->stopFrameSounds();
    other->gotoAndStop(1);
  }
  if (member_.rewindsNarration) partOf(*this, kNarration).gotoAndStop(1);
  if (member_.rewindsCompanion) partOf(*this, kCompanion).gotoAndStop(1);
  // Here the companion plays in place of this clip, which stays where it is. The rewinds come
  // first, so a companion that is both rewound and started ends up playing from frame 2.
  if (member_.startsCompanion) {
    partOf(*this, kCompanion).gotoAndPlay(2);
    return;
  }
  gotoAndPlay(2);
}

const OneShotMember& oneShotMember(std::string_view className) {
  return memberNamed(kOneShotMembers, className, "one-shot");
}

OneShotClip::OneShotClip(const OneShotMember& member, std::shared_ptr<const engine::Timeline> timeline)
    : MovieClip(std::string(member.className), std::move(timeline)), member_(member) {
  addFrameScript(1, [this] {
    stop();
    // Without a click action no listener is added, and something else has to play the clip on.
    if (member_.click == OneShotClick::None) return;
    onClick(*this, member_.clicked, [this](engine::Event&) {
      switch (member_.click) {
        case OneShotClick::ToFrameTwo:
          gotoAndStop(2);
          break;
        case OneShotClick::PlayOn:
          // Goes on from the frame the clip stands on, while ToFrameTwo jumps to frame 2 and holds
          // it there.
          play();
          break;
        case OneShotClick::ToStartUp:
          app::rootOf(*this).gotoAndStop(42, app::nameOf(app::SceneId::StartUp));
          break;
        case OneShotClick::None:
          break;
      }
    });
  });
  if (member_.playsSx) addFrameScript(2, [this] { partOf(*this, kRainbow).play(); });
  // A stopsAt of zero adds no stop here. Otherwise the clip halts on that frame and, if the member
  // says so, starts the narration from frame 2, past the frame it rests on.
  if (member_.stopsAt) {
    addFrameScript(member_.stopsAt, [this] {
      stop();
      if (member_.handsOverToNarration) partOf(*this, kNarration).gotoAndPlay(2);
    });
  }
}

}  // namespace lessons
