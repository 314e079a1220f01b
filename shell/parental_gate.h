#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/display_object.h"

namespace shell {

// Stands between a child and what is for grown-ups (the web, the grown-ups' page of the sticker
// book): before the exit panel opens an address it asks for four
// numbers, given only as written words ("tap the numbers seven, two, nine, four"), on a keypad
// of numerals. A grown-up who reads them passes in four taps; a child tapping around does not:
// four keys at random are right once in 3,024 tries, and after a wrong key the keypad rests for
// ten seconds (also in a gate opened again meanwhile), so that tries come slowly. A tap beside
// the card or on the cross closes it, and nothing opens. It covers the whole stage while it
// shows, so nothing beneath takes a press. A gate opened again starts from its first number,
// and never asks for the numbers the one before it asked for.
class ParentalGate : public engine::Container {
 public:
  using Numbers = std::array<int, 4>;
  static constexpr double kRestMs = 10'000;

  // What the panel keeps from one gate to the next.
  struct Memory {
    double restsUntilMs = 0;  // app time; a wrong key makes the keypad rest
    Numbers lastAsked{};
  };

  // `where` names the operation that asked, for the report if the address is refused. The gate
  // reads and writes `memory`, which outlives it.
  static std::shared_ptr<ParentalGate> create(engine::DisplayObject& panel, std::string address, std::string where,
                                              Memory& memory);
  // A gate in front of something of the app's own: `opens` says what ("This opens the page for
  // grown-ups."), and `passed` runs once the numbers are right.
  static std::shared_ptr<ParentalGate> create(engine::DisplayObject& panel, std::string opens,
                                              std::function<void()> passed, Memory& memory);

  const std::string& address() const { return address_; }
  // The instruction's words for the numbers: "seven, two, nine, four"; none while it rests.
  std::string challenge() const;
  int entered() const { return entered_; }
  bool resting() const { return resting_; }

  // A key of the keypad; once the four are right the gate closes and what it stands before opens.
  void enter(int number);
  // Closes the gate; nothing opens.
  void close();

  void describeFields(nlohmann::json& out) const override;

 private:
  ParentalGate(std::string address, std::string opens, std::function<void()> passed, Memory& memory);
  static std::shared_ptr<ParentalGate> put(engine::DisplayObject& panel, std::shared_ptr<ParentalGate> gate);
  // Different numbers from 1 to 9, drawn from the runtime's random source, other than those
  // asked last.
  void drawNumbers();
  void rest(double untilMs);
  void wake();
  void showProgress();

  std::string address_;  // empty for a gate in front of the app's own page
  std::string opens_;
  std::function<void()> passed_;
  Memory& memory_;
  Numbers numbers_{};
  int entered_ = 0;
  bool resting_ = false;
};

}  // namespace shell
