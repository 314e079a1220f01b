/*
 * Shows a card that asks for four numbers written as words, and runs an action once they are
 * tapped in order on a keypad. Both create functions build the gate and pass it to put, which
 * wires the keys, adds the gate to its panel, and wakes it or lets it finish a rest. From then on
 * enter drives it: a right key advances, a wrong one starts a rest whose timer calls wake for new
 * numbers, and the fourth right key closes the gate and runs the action. The caller's Memory
 * carries the rest and the last numbers from gate to gate.
 */
#include "shell/parental_gate.h"

#include <nlohmann/json.hpp>

#include <numeric>

#include "app/art.h"
#include "engine/runtime.h"
#include "engine/stage.h"
#include "engine/svg_art.h"
#include "engine/text_field.h"
#include "shell/exit_panel_art.h"

namespace shell {

namespace {

// Indexed by the number minus one.
constexpr const char* kNumberWords[] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
constexpr uint32_t kInk = 0x34466B;
// In the gate's own coordinates. The same rectangle draws the card and decides whether a tap fell
// beside it.
constexpr engine::Rect kCard = {330, 80, 950, 650};
constexpr double kKeyWidth = 104, kKeyHeight = 72, kKeyGap = 12, kKeysTop = 304;

std::shared_ptr<engine::TextField> text(double width, double height, double size, bool bold, std::string_view words,
                                        engine::TextAlign align = engine::TextAlign::Center) {
  return app::art::panelText(width, height, size, bold, words, kInk, align);
}

// A key of the keypad: a numeral on a soft rounded key.
std::shared_ptr<engine::Button> numberKey(int number) {
  auto key = std::make_shared<engine::Button>("GateKey");
  auto& g = key->graphics();
  // The shadow, 4 lower than the key, is drawn first so that the key's face covers it.
  g.beginFill(0x8896B0, 0.3);
  g.drawRoundRect(0, 4, kKeyWidth, kKeyHeight, 18);
  g.endFill();
  g.lineStyle(2, 0xCFD8E6);
  g.beginFill(0xF4F7FC);
  g.drawRoundRect(0, 0, kKeyWidth, kKeyHeight, 18);
  g.endFill();
  g.noStroke();
  auto& numeral = key->addChild(text(kKeyWidth, kKeyHeight, 44, true, std::to_string(number)));
  numeral.setPosition(0, 6);
  return key;
}

}  // namespace

ParentalGate::ParentalGate(std::string address, std::string opens, std::function<void()> passed, Memory& memory)
    : Container("ParentalGate"),
      address_(std::move(address)),
      opens_(std::move(opens)),
      passed_(std::move(passed)),
      memory_(memory) {
  panel_art::drawCardOverStage(graphics(), kCard,
                               {.dim = 0.6, .radius = 40, .edge = 6, .edgeColour = 0x9FB3D9, .face = 0xFFFFFF});

  auto& lock = addChild(std::make_shared<engine::SvgArt>("locked", 52, 52));
  lock.setPosition(kCard.left + 150, kCard.top + 30);
  auto& title = addChild(text(300, 50, 34, true, "For grown-ups", engine::TextAlign::Left));
  title.setPosition(kCard.left + 214, kCard.top + 34);
  // Starts empty; wake and rest write the words. They find this field, the keys and the progress
  // dots by name, so the names set here must match theirs.
  auto instruction = text(kCard.width() - 100, 110, 24, false, "");
  instruction->setName("instruction");
  addChild(instruction);
  instruction->setPosition(kCard.left + 50, kCard.top + 96);

  // Centres three columns on the card: the middle is 640 and the keys are 336 wide, so the left
  // edge is 472. Key 6 is in column 2, row 1, at x 704, y 388.
  double keysLeft = (kCard.left + kCard.right) / 2 - (3 * kKeyWidth + 2 * kKeyGap) / 2;
  for (int number = 1; number <= 9; ++number) {
    auto& key = addChild(numberKey(number));
    key.setName("key" + std::to_string(number));
    key.setPosition(keysLeft + ((number - 1) % 3) * (kKeyWidth + kKeyGap),
                    kKeysTop + ((number - 1) / 3) * (kKeyHeight + kKeyGap));
  }
  auto& progress = addChild(std::make_shared<engine::Shape>());
  progress.setName("progress");
  auto& cancel = addChild(app::art::closeButton("GateClose", kInk));
  cancel.setName("gateClose");
  cancel.setPosition(kCard.right - 50, kCard.top + 50);
}

std::shared_ptr<ParentalGate> ParentalGate::create(engine::DisplayObject& panel, std::string address,
                                                   std::string where, Memory& memory) {
  // The runtime comes from the panel, not the gate, because enter takes the gate off the panel
  // before it runs this. The panel is held by reference and must still exist then.
  auto open = [address, where = std::move(where), &panel] { panel.runtime().openUrl(address, where); };
  return put(panel, std::shared_ptr<ParentalGate>(new ParentalGate(
                        address, "This opens a web page outside the app.", std::move(open), memory)));
}

std::shared_ptr<ParentalGate> ParentalGate::create(engine::DisplayObject& panel, std::string opens,
                                                   std::function<void()> passed, Memory& memory) {
  return put(panel, std::shared_ptr<ParentalGate>(new ParentalGate("", std::move(opens), std::move(passed), memory)));
}

std::shared_ptr<ParentalGate> ParentalGate::put(engine::DisplayObject& panel, std::shared_ptr<ParentalGate> gate) {
  // The listeners hold a plain pointer. A shared one, kept by the gate's own children, would keep
  // the gate alive for good.
  ParentalGate* self = gate.get();
  const Memory& memory = self->memory_;
  for (int number = 1; number <= 9; ++number) {
    self->child("key" + std::to_string(number))
        .addEventListener(engine::EventType::Click, "enter", self, [self, number](engine::Event&) { self->enter(number); });
  }
  self->child("gateClose").addEventListener(engine::EventType::Click, "close", self,
                                            [self](engine::Event&) { self->close(); });
  // A tap beside the card is a child wandering off: the gate goes away.
  self->addEventListener(engine::EventType::Click, "closeBeside", self, [self](engine::Event& e) {
    // The target is the gate itself only when no key or other child was hit. Taps on the card's
    // bare face also arrive here and are ignored.
    if (e.target == self && !kCard.contains(self->globalToLocal(e.stagePosition))) self->close();
  });
  // Drawing the numbers and resting need the runtime: the gate goes on stage first.
  auto* container = dynamic_cast<engine::Container*>(&panel);
  if (!container) throw engine::StepFailure("the parental gate needs a clip to stand on");
  container->addChild(gate);
  // A rest outlives the gate it began in: after a wrong key at 5,000 ms the keypad rests until
  // 15,000, so a gate opened at 8,000 waits 7,000 ms more.
  if (memory.restsUntilMs > panel.runtime().nowMs()) {
    self->drawNumbers();  // none is asked for yet; they are drawn again when it wakes
    self->rest(memory.restsUntilMs);
  } else {
    self->wake();
  }
  return gate;
}

void ParentalGate::drawNumbers() {
  std::array<int, 9> all;
  std::iota(all.begin(), all.end(), 1);
  auto& random = runtime().random();
  do {
    for (size_t i = 0; i < numbers_.size(); ++i) {
      // A partial shuffle: each place swaps with itself or a later one, so no number repeats. With
      // 0.5 drawn first, pick is 4 and the number is 5. The min keeps pick inside the array should
      // the random value reach 1.
      size_t pick = std::min(all.size() - 1, i + size_t(random.next() * double(all.size() - i)));
      std::swap(all[i], all[pick]);
      numbers_[i] = all[i];
    }
  } while (numbers_ == memory_.lastAsked);
}

void ParentalGate::rest(double untilMs) {
  resting_ = true;
  entered_ = 0;
  child<engine::TextField>("instruction").setText("Not quite. Please wait a moment, then try again.");
  // Dimming only shows the rest; the keys still send clicks, which enter ignores while resting_ is
  // set.
  for (int number = 1; number <= 9; ++number) child("key" + std::to_string(number)).setAlpha(0.35);
  showProgress();
  engine::Runtime& rt = runtime();
  rt.timers().start(untilMs - rt.nowMs(), rt.nowMs(), this, "wake", [this] { wake(); });
}

void ParentalGate::wake() {
  resting_ = false;
  entered_ = 0;
  drawNumbers();
  // Remembered only when the numbers are really asked, so the draw put makes for a resting gate
  // does not count.
  memory_.lastAsked = numbers_;
  child<engine::TextField>("instruction")
      .setHtmlText(opens_ + " To go on, tap the numbers <b>" + challenge() +
                   "</b>, in that order.");
  for (int number = 1; number <= 9; ++number) child("key" + std::to_string(number)).setAlpha(1);
  showProgress();
}

std::string ParentalGate::challenge() const {
  // Empty during a rest, so the numbers just missed are not given out.
  if (resting_) return "";
  std::string words;
  // A gate that opened while the keypad rests has drawn no numbers yet.
  for (int n : numbers_) {
    if (n >= 1) words += (words.empty() ? "" : ", ") + std::string(kNumberWords[n - 1]);
  }
  return words;
}

void ParentalGate::enter(int number) {
  if (resting_) return;
  if (number != numbers_[size_t(entered_)]) {
    // Stored in the shared memory before resting, so closing the gate does not cut the wait short.
    memory_.restsUntilMs = runtime().nowMs() + kRestMs;
    rest(memory_.restsUntilMs);
    return;
  }
  ++entered_;
  showProgress();
  if (entered_ < int(numbers_.size())) return;
  // Closing may drop the last other reference to the gate; this one keeps passed_ alive until it
  // has run.
  auto keep = shared_from_this();
  close();
  passed_();
}

void ParentalGate::close() {
  // Without a parent this does nothing, so closing twice is harmless.
  if (parent()) parent()->removeChild(*this);
}

void ParentalGate::showProgress() {
  auto& g = child<engine::Shape>("progress").graphics();
  g.clear();
  double y = kCard.bottom - 38;
  for (int i = 0; i < int(numbers_.size()); ++i) {
    // Spreads the dots evenly about the card's middle, 40 apart: 580, 620, 660 and 700.
    double x = (kCard.left + kCard.right) / 2 + (i - (int(numbers_.size()) - 1) / 2.0) * 40;
    g.lineStyle(3, 0x9FB3D9);
    g.beginFill(i < entered_ ? 0x4CC35A : 0xFFFFFF);
    g.drawCircle(x, y, 11);
    g.endFill();
  }
  g.noStroke();
}

void ParentalGate::describeFields(nlohmann::json& out) const {
  out["challenge"] = challenge();
  out["entered"] = entered_;
  out["resting"] = resting_;
  out["address"] = address_;
}

}  // namespace shell
