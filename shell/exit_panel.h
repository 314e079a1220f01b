#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/bitmap.h"
#include "engine/movie_clip.h"
#include "engine/network.h"
#include "shell/parental_gate.h"

namespace shell {

// The exit confirmation panel, standing on the root as `ExitClipe`. It sets itself up hidden on
// its frame 2 and starts its six promotion requests there, shown or not; BACK on the home
// screen and the exit button show it (`open`); `button_No` hides it, `button_yes` quits. The
// mascot `boyMovie` waves only while the panel shows: hidden, it would cost every tick of the
// screens beneath for nothing anyone sees.
//
// Three promotion slots, k = 1, 2, 3, each with a link text (/drive/{k+3}.txt) kept in
// `textAk` (undrawn) and a picture (/drive/{k+3}.jpg) laid over its placeholder `demokAx`; `infoBox`
// shows the pictures' progress and errors until the first one arrives. A release on a slot
// opens its link and one on `ourApps1m1` the maker's store page, each only if it is an http or
// https address, and only once a grown-up has passed the parental gate.
class ExitPanel : public engine::MovieClip {
 public:
  static constexpr int kSlots = 3;
  static constexpr size_t kMaxLinkBytes = 4 * 1024;
  static constexpr size_t kMaxPictureBytes = 2 * 1024 * 1024;
  static constexpr int kMaxPictureSide = 2048;

  ExitPanel();

  // Shows the panel and sets the mascot waving from its first frame.
  void open();
  // The screen beneath has changed: a gate showing closes, so that the next one starts over.
  void sceneChanged();

  // Registered as "fl_GoogolePlayButtonm2", "fl_CloseWindoww1" and "fl_CloseWindowwn1".
  void storeButtonReleased(engine::Event& event);
  void yesPressed(engine::Event& event);
  void noPressed(engine::Event& event);

  // Slot k's operations, each registered under the name that carries k ("completeHandler_xxd1",
  // "fl_ClickToGoToWebPage2", "doLoad3Ax", "updateInfo1Ax", "loadingError2Ax", "doneLoad3Ax").
  void linkTextArrived(int k, engine::Request::Arrival& arrival);
  void slotReleased(int k, engine::Event& event);
  void loadButtonClicked(int k, engine::Event& event);
  void updateInfo(int k, uint64_t received, uint64_t total);
  void loadingError(int k, const std::string& why);
  void pictureArrived(int k, engine::Request::Arrival& arrival);

  // Fields, by slot (index k - 1). The driver shows the addresses as "url_xxd1" .. 3, and
  // whether a picture request and a picture exist as "loader1Ax" and "image1Ax" .. 3.
  std::array<std::string, kSlots> linkAddresses;
  std::array<std::shared_ptr<engine::Request>, kSlots> linkRequests;
  std::array<std::shared_ptr<engine::Request>, kSlots> pictureRequests;  // emptied once the picture arrived
  std::array<std::shared_ptr<engine::Bitmap>, kSlots> pictures;

  void describeFields(nlohmann::json& out) const override;

 private:
  void setUp();
  void startLinkText(int k, const std::string& base);
  void startPicture(int k, const std::string& base);
  // Opens the address once a grown-up passes the gate; anything but http(s) is refused first.
  void openAfterGate(std::string address, const std::string& where);

  void closeGate();
};

}  // namespace shell
