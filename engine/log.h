#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// Where the runtime's lines go: trace lines, sound events, step failures, quit. The headless
// host prints them on standard output; the desktop host on its diagnostic stream.
class EventLog {
 public:
  virtual ~EventLog() = default;
  virtual void write(std::string_view line) = 0;
};

// Thrown by a step that cannot be carried out (a named child the frame does not place). The
// runtime catches it at the frame action or handler that ran the step and reports it once.
class StepFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
