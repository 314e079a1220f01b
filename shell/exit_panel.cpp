/*
 * Wires up the exit panel and carries each promotion slot from request to tap. On frame 2 setUp
 * attaches the listeners and starts a text and a picture request per slot. The text lands in a
 * field that a later release reads back; the picture is laid over its placeholder and its request
 * is dropped, so an empty entry in pictureRequests means that slot is done. Slot links and the
 * store page both leave through openAfterGate. Listeners go by names built with numbered, and
 * removing one needs the same name.
 */
#include "shell/exit_panel.h"

#include <nlohmann/json.hpp>

#include "engine/runtime.h"
#include "engine/text_field.h"
#include "shell/exit_panel_art.h"
#include "shell/root_timeline.h"

namespace shell {

namespace {

using engine::Event;
using engine::EventType;
using engine::Request;

// Built on the first call and shared by every panel after that.
std::shared_ptr<const engine::Timeline> exitPanelTimeline() {
  static const auto timeline = [] {
    engine::TimelineBuilder b(2);
    // Frame 1 shows nothing: the panel hides itself on frame 2, so it never flashes at launch.
    panel_art::placeExitPanel(b, 2);
    return b.build();
  }();
  return timeline;
}

// Slot k's resources lie under the promotion server's base address.
std::string linkPath(int k) { return "/drive/" + std::to_string(k + 3) + ".txt"; }
// Slot 1 reads /drive/4.jpg and slot 3 reads /drive/6.jpg.
std::string picturePath(int k) { return "/drive/" + std::to_string(k + 3) + ".jpg"; }

// A name that carries the slot's number: ("doLoad", 2, "Ax") gives `doLoad2Ax`.
std::string numbered(std::string_view before, int k, std::string_view after = "") {
  return std::string(before) + std::to_string(k) + std::string(after);
}

// The paths appended to the base begin with a slash, so any at its end would double up. An empty
// base stays empty.
std::string withoutTrailingSlash(std::string base) {
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

// A link text file usually ends with a line break; the address is what stands between.
std::string trimmed(const std::string& text) {
  constexpr const char* kSpace = " \t\r\n";
  size_t first = text.find_first_not_of(kSpace);
  // Text of nothing but white space has no first character to cut from, and substr would throw at
  // npos. Otherwise, for " ab\r\n", first is 1 and the last is 2, which keeps 2 characters.
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// Throws when the panel is off the stage tree or under another kind of root, so callers need no
// null check.
RootTimeline& rootOf(const engine::DisplayObject& panel) {
  auto* root = dynamic_cast<RootTimeline*>(panel.root());
  if (!root) throw engine::StepFailure("the exit panel stands on no root timeline");
  return *root;
}

const AppSettings& settingsOf(const engine::DisplayObject& panel) { return rootOf(panel).settings(); }

}  // namespace

// The set-up waits for frame 2 because the children it looks up are placed on that frame only.
ExitPanel::ExitPanel() : MovieClip("Symbol3copy_4", exitPanelTimeline()) {
  addFrameScript(2, [this] { setUp(); });
}

void ExitPanel::setUp() {
  const AppSettings& settings = settingsOf(*this);
  child("ourApps1m1").addEventListener(EventType::MouseUp, "fl_GoogolePlayButtonm2", this,
                                       [this](Event& e) { storeButtonReleased(e); });
  // Holds the playhead on frame 2, the one frame that has the children.
  stop();
  setVisible(false);
  child<engine::MovieClip>("playHand").stop();
  child<engine::MovieClip>("boyMovie").stop();
  child("button_yes").addEventListener(EventType::MouseDown, "fl_CloseWindoww1", this,
                                       [this](Event& e) { yesPressed(e); });
  child("button_No").addEventListener(EventType::MouseDown, "fl_CloseWindowwn1", this,
                                      [this](Event& e) { noPressed(e); });
  std::string base = withoutTrailingSlash(settings.promoBase);
  // The handlers below capture k by value, since they run long after these loops have ended.
  for (int k = 1; k <= kSlots; ++k) startLinkText(k, base);
  for (int k = 1; k <= kSlots; ++k) {
    child(numbered("demo", k, "Ax"))
        .addEventListener(EventType::MouseUp, numbered("fl_ClickToGoToWebPage", k), this,
                          [this, k](Event& e) { slotReleased(k, e); });
  }
  for (int k = 1; k <= kSlots; ++k) startPicture(k, base);
}

void ExitPanel::open() {
  setVisible(true);
  // A missing mascot is tolerated here: the panel still shows, without the wave.
  if (auto* mascot = dynamic_cast<engine::MovieClip*>(findChild("boyMovie"))) mascot->gotoAndPlay(1);
}

void ExitPanel::sceneChanged() { closeGate(); }

// Finds the gate by its name and does nothing when none is up, so it can be called at any time.
void ExitPanel::closeGate() {
  if (auto* gate = dynamic_cast<ParentalGate*>(findChild("gate"))) gate->close();
}

// No failure handler is set: if the text never comes, the field keeps the address it was created
// with in linkText, and a release on the slot opens that one.
void ExitPanel::startLinkText(int k, const std::string& base) {
  linkAddresses[k - 1] = base + linkPath(k);
  auto& request = linkRequests[k - 1] =
      Request::create(runtime(), this, Request::Kind::Text, {.maxBytes = kMaxLinkBytes});
  request->onArrival(numbered("completeHandler_xxd", k),
                     [this, k](Request::Arrival& a) { linkTextArrived(k, a); });
  request->start(linkAddresses[k - 1]);
}

void ExitPanel::startPicture(int k, const std::string& base) {
  auto& request = pictureRequests[k - 1] =
      Request::create(runtime(), this, Request::Kind::Picture,
                      {.maxBytes = kMaxPictureBytes, .maxPictureSide = kMaxPictureSide});
  request->start(base + picturePath(k));
  request->onArrival(numbered("doneLoad", k, "Ax"), [this, k](Request::Arrival& a) { pictureArrived(k, a); });
  request->onFailure(numbered("loadingError", k, "Ax"), [this, k](const std::string& why) { loadingError(k, why); });
  request->onProgress(numbered("updateInfo", k, "Ax"),
                      [this, k](uint64_t received, uint64_t total) { updateInfo(k, received, total); });
  child(numbered("btnLoad", k, "Ax"))
      .addEventListener(EventType::Click, numbered("doLoad", k, "Ax"), this,
                        [this, k](Event& e) { loadButtonClicked(k, e); });
  child<engine::TextField>("infoBox").setText("Click the arrow button to load an image.");
}

void ExitPanel::linkTextArrived(int k, Request::Arrival& arrival) {
  // The body goes in as HTML, while slotReleased reads back the field's plain text.
  child<engine::TextField>(numbered("textA", k)).setHtmlText(arrival.body);
}

void ExitPanel::slotReleased(int k, Event&) {
  openAfterGate(trimmed(child<engine::TextField>(numbered("textA", k)).text()), numbered("fl_ClickToGoToWebPage", k));
}

void ExitPanel::loadButtonClicked(int k, Event&) {
  auto& request = pictureRequests[k - 1];
  // The request is gone once the picture has arrived, and there is nothing left to load again.
  if (!request) return;
  request->start(request->url());
  child<engine::TextField>("infoBox").setText("Loading starts...");
  auto& arrow = child(numbered("btnLoad", k, "Ax"));
  // The arrow works once: its listener is removed under the name startPicture registered, and the
  // arrow disappears.
  arrow.removeEventListener(EventType::Click, numbered("doLoad", k, "Ax"));
  arrow.setVisible(false);
}

// Whole kilobytes, rounded down: 1536 of 4096 bytes reads "1 KB of 4 KB". The slots share one box,
// so the latest report replaces the others.
void ExitPanel::updateInfo(int, uint64_t received, uint64_t total) {
  child<engine::TextField>("infoBox")
      .setText("Loading: " + std::to_string(received / 1024) + " KB of " + std::to_string(total / 1024) + " KB.");
}

void ExitPanel::loadingError(int, const std::string&) {
  child<engine::TextField>("infoBox")
      .setText("There has been an error loading the image. The server may be busy. Refresh the page and try again.");
}

void ExitPanel::pictureArrived(int k, Request::Arrival& arrival) {
  auto picture = std::make_shared<engine::Bitmap>(arrival.picture);
  picture->setName(numbered("image", k, "Ax"));
  // Releases must reach the placeholder beneath, which carries the slot's listener.
  picture->setPointerTransparent(true);
  pictures[k - 1] = picture;
  addChild(picture);
  auto& placeholder = child(numbered("demo", k, "Ax"));
  picture->setPosition(placeholder.x(), placeholder.y());
  picture->setWidth(placeholder.width());
  picture->setHeight(placeholder.height());
  auto& request = *pictureRequests[k - 1];
  // The handlers are detached before the request is let go, so that this slot reports nothing more
  // to the panel.
  request.onArrival("", nullptr);
  request.onProgress("", nullptr);
  request.onFailure("", nullptr);
  auto& info = child<engine::TextField>("infoBox");
  info.setText("");
  // Nothing in this class shows the box again; slots still loading go on writing to it unseen.
  info.setVisible(false);
  pictureRequests[k - 1].reset();
  // The gate, when it shows, stays above everything.
  if (auto* gate = findChild("gate")) setChildIndex(*gate, numChildren() - 1);
}

void ExitPanel::yesPressed(Event&) { runtime().quit(); }

void ExitPanel::noPressed(Event&) {
  setVisible(false);
  child<engine::MovieClip>("playHand").gotoAndStop(1);
  child<engine::MovieClip>("boyMovie").gotoAndStop(1);
  closeGate();
}

void ExitPanel::storeButtonReleased(Event&) {
  openAfterGate(settingsOf(*this).storePage, "fl_GoogolePlayButtonm2");
}

// The address is checked before the gate goes up, so nobody solves the gate for a link that would
// then be refused.
void ExitPanel::openAfterGate(std::string address, const std::string& where) {
  if (!engine::isWebAddress(address)) {
    runtime().openUrl(address, where);  // refuses it, with its one line
    return;
  }
  // An earlier gate goes first, which leaves one child named "gate" for closeGate and
  // pictureArrived to find.
  closeGate();
  auto gate = ParentalGate::create(*this, std::move(address), where, rootOf(*this).gateMemory());
  gate->setName("gate");
}

void ExitPanel::describeFields(nlohmann::json& out) const {
  for (int k = 1; k <= kSlots; ++k) {
    out[numbered("url_xxd", k)] = linkAddresses[k - 1];
    out[numbered("loader", k, "Ax")] = pictureRequests[k - 1] != nullptr;
    out[numbered("image", k, "Ax")] = pictures[k - 1] != nullptr;
  }
}

}  // namespace shell
