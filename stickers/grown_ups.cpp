#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/runtime.h"
#include "engine/text_field.h"
#include "lessons/voice_lines.h"
#include "stickers/stickers_room.h"

namespace stickers {

namespace {

using engine::Event;
using engine::EventType;
using Level = app::Progress::Level;

constexpr uint32_t kInk = 0x34466B;
constexpr engine::Rect kCard = {70, 36, 1210, 684};
constexpr engine::Point kCornerButton{1190, 630};
constexpr double kCornerSize = 88;

std::shared_ptr<engine::TextField> words(double width, double height, double size, bool bold, std::string_view text,
                                         engine::TextAlign align = engine::TextAlign::Left) {
  return art::panelText(width, height, size, bold, text, kInk, align);
}

// A plain rounded button with a label, for grown-ups.
std::shared_ptr<engine::Button> labelled(std::string name, std::string_view label, double width, uint32_t colour) {
  auto button = std::make_shared<engine::Button>("GrownUpsButton");
  button->setName(std::move(name));
  auto& g = button->graphics();
  g.beginFill(art::darker(colour, 0.25));
  g.drawRoundRect(0, 5, width, 64, 20);
  g.beginFill(colour);
  g.drawRoundRect(0, 0, width, 64, 20);
  g.endFill();
  auto& text = button->addChild(words(width, 64, 26, true, label, engine::TextAlign::Center));
  text.setPosition(0, 13);
  text.setPointerTransparent(true);
  return button;
}

std::string minutes(int seconds) {
  int m = (std::max(seconds, 0) + 30) / 60;
  return std::to_string(m) + (m == 1 ? " minute" : " minutes");
}

// Each level in a colour of its own, so that a grown-up finds them at a glance.
std::string levelName(Level level) {
  switch (level) {
    case Level::Mastered:
      return "<font color=\"#2E7D32\"><b>mastered</b></font>";
    case Level::Practised:
      return "<font color=\"#1565C0\"><b>practised</b></font>";
    case Level::Met:
      return "<font color=\"#8D6E63\"><b>met</b></font>";
    case Level::None:
      break;
  }
  return "not yet";
}

// How far the child has come with one sticker's item: the model's level for what the lessons
// teach; for a game's item, met once played and practised once played twice.
Level levelOf(const app::Progress& progress, const app::Sticker& sticker) {
  if (sticker.page != app::StickerPage::Games) return progress.level(sticker.item);
  const app::AttemptTally* tally = progress.tally(sticker.activity, sticker.item);
  if (!tally || tally->attempts < 1) return Level::None;
  return tally->attempts >= 2 ? Level::Practised : Level::Met;
}

// A lesson's item by its key ("a", "7", "red"); a game's by what its sticker says ("Lion",
// "Pairs, level one"), with the kind of game where the words alone do not say it.
std::string labelOf(const app::Sticker& sticker) {
  if (sticker.page != app::StickerPage::Games) return sticker.item;
  std::string said(lessons::spokenWords(sticker.word));
  while (!said.empty() && said.back() == '!') said.pop_back();
  if (said.empty()) said = sticker.item;
  using app::Activity;
  if (sticker.activity == Activity::Puzzle || sticker.activity == Activity::Colouring ||
      sticker.activity == Activity::Dots)
    said += " " + std::string(app::activityName(sticker.activity));
  return said;
}

// One line a page of the book: its items grouped by how far the child has come with each.
std::string pageLine(const app::Progress& progress, app::StickerPage page, std::string_view title) {
  std::vector<std::string> by[4];
  std::set<std::string> seen;
  // A lesson's item has two stickers (its lesson and its write screen) and one line.
  for (const auto& s : app::stickers()) {
    if (s.page != page || !seen.insert(s.page == app::StickerPage::Games ? s.word : s.item).second) continue;
    by[int(levelOf(progress, s))].push_back(labelOf(s));
  }
  const char* apart = page == app::StickerPage::Games ? " · " : ", ";
  std::string line = "<b>" + std::string(title) + "</b>";
  bool any = false;
  for (Level level : {Level::Mastered, Level::Practised, Level::Met}) {
    const auto& items = by[int(level)];
    if (items.empty()) continue;
    line += (any ? "; " : " ") + levelName(level) + ": ";
    for (size_t i = 0; i < items.size(); ++i) line += (i ? apart : "") + items[i];
    any = true;
  }
  if (!any) line += " nothing yet";
  return line;
}

// What the child has done, for a grown-up who passed the gate, over the whole stage: what was
// met, practised and mastered, the minutes played, and clearing it all after asking twice.
class GrownUpsPage : public engine::Container {
 public:
  GrownUpsPage() : Container("GrownUpsPage") {
    auto& g = graphics();
    g.beginFill(0x000000, 0.6);
    g.drawRect(0, 0, engine::kStageWidth, engine::kStageHeight);
    g.beginFill(0x9FB3D9);
    g.drawRoundRect(kCard.left - 6, kCard.top - 6, kCard.width() + 12, kCard.height() + 12, 40);
    g.beginFill(0xFFFFFF);
    g.drawRoundRect(kCard.left, kCard.top, kCard.width(), kCard.height(), 34);
    g.endFill();
    auto& lock = addChild(art::picture("locked", 44, kCard.left + 62, kCard.top + 50));
    lock.setPointerTransparent(true);
    auto& title = addChild(words(500, 50, 34, true, "For grown-ups"));
    title.setPosition(kCard.left + 96, kCard.top + 26);
    auto close = art::closeButton("GrownUpsClose", kInk);
    close->setName("close");
    addChild(close).setPosition(kCard.right - 52, kCard.top + 52);
  }

  void show() {
    child("close").addEventListener(EventType::Click, "closeGrownUps", this, [this](Event&) {
      if (parent()) parent()->removeChild(*this);
    });
    // A tap on the dim beside the card is taken here, so that nothing beneath takes it.
    addEventListener(EventType::Click, "stayOnPage", this, [](Event&) {});
    app::Progress& progress = app::rootOf(*this).progress();
    for (const char* name : {"played", "key", "pages", "clearAll", "confirm", "clearYes", "clearNo"}) {
      if (auto* old = findChild(name)) removeChild(*old);
    }
    const double left = kCard.left + 44, width = kCard.width() - 88;
    auto played = words(width, 40, 26, false,
                        "Played today: <b>" + minutes(progress.secondsToday()) + "</b>. In the last 7 days: <b>" +
                            minutes(progress.secondsLastWeek()) + "</b>.");
    played->setName("played");
    addChild(played).setPosition(left, kCard.top + 92);
    auto key = words(width, 60, 18, false,
                     "Met: tried at least once. Practised: done at least twice. Mastered (letters and numbers): the "
                     "lesson watched, the write screen revealed and the quiz question answered right first time.");
    key->setName("key");
    addChild(key).setPosition(left, kCard.top + 134);
    std::string lines = pageLine(progress, app::StickerPage::Letters, "Letters") + "<br>" +
                        pageLine(progress, app::StickerPage::Numbers, "Numbers") + "<br>" +
                        pageLine(progress, app::StickerPage::ColoursAndShapes, "Colours and shapes") + "<br>" +
                        pageLine(progress, app::StickerPage::Games, "Games");
    auto pages = words(width, 380, 18, false, lines);
    pages->setName("pages");
    addChild(pages).setPosition(left, kCard.top + 196);
    offerClearing();
  }

  void describeFields(nlohmann::json& out) const override {
    for (const char* name : {"played", "pages"}) {
      if (auto* field = dynamic_cast<const engine::TextField*>(findChild(name))) out[name] = field->text();
    }
    out["confirming"] = findChild("confirm") != nullptr;
  }

 private:
  // The first step: a button that only asks.
  void offerClearing() {
    for (const char* name : {"confirm", "clearYes", "clearNo"}) {
      if (auto* old = findChild(name)) removeChild(*old);
    }
    auto clear = labelled("clearAll", "Clear all progress", 320, 0xFFCDD2);
    addChild(clear).setPosition(kCard.right - 364, kCard.bottom - 84);
    clear->addEventListener(EventType::Click, "askToClear", this, [this](Event&) { askToClear(); });
  }

  // The second step: clearing happens only on its own, clearly worded, confirmation.
  void askToClear() {
    if (auto* old = findChild("clearAll")) removeChild(*old);
    auto ask = words(560, 70, 22, true, "Clear every sticker and everything on this page? This cannot be undone.");
    ask->setName("confirm");
    addChild(ask).setPosition(kCard.left + 44, kCard.bottom - 92);
    auto yes = labelled("clearYes", "Yes, clear all", 250, 0xEF9A9A);
    addChild(yes).setPosition(kCard.right - 560, kCard.bottom - 84);
    yes->addEventListener(EventType::Click, "clearAll", this, [this](Event&) { clearAll(); });
    auto no = labelled("clearNo", "No, keep it", 250, 0xC8E6C9);
    addChild(no).setPosition(kCard.right - 294, kCard.bottom - 84);
    no->addEventListener(EventType::Click, "keepAll", this, [this](Event&) { offerClearing(); });
  }

  void clearAll() {
    app::Root& root = app::rootOf(*this);
    root.progress().clearAll();
    if (auto* page = kPage.findOn(root)) page->show(page->page(), root.progress());
    show();
  }
};

}  // namespace

GrownUpsCorner::GrownUpsCorner() : Container("GrownUpsCorner") {
  art::Face face;
  face.round = true;
  face.width = face.height = kCornerSize;
  face.colour = 0xCFD8E6;
  face.picture = "locked";
  auto& button = addChild(art::button(face)());
  button.setName("grownUpsButton");
  button.setPosition(kCornerButton.x, kCornerButton.y);
  // The button owns the listener: this corner is not held by the tree while it is made.
  button.addEventListener(EventType::Click, "askGrownUp", &button, [this](Event&) {
    if (findChild("gate") || findChild("page")) return;
    app::rootOf(*this).askGrownUp(*this, [this] {
      auto page = std::make_shared<GrownUpsPage>();
      page->setName("page");
      addChild(page);
      page->show();
    });
  });
}

void GrownUpsCorner::describeFields(nlohmann::json& out) const { out["pageShown"] = findChild("page") != nullptr; }

}  // namespace stickers
