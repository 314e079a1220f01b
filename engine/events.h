#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/geometry.h"

namespace engine {

class DisplayObject;
class Runtime;

enum class EventType {
  MouseDown,
  MouseUp,
  Click,
  MouseMove,
  MouseOver,
  MouseOut,
  RollOver,  // does not bubble
  RollOut,   // does not bubble
  EnterFrame,
  KeyDown,
  KeyUp,
};

std::string_view eventTypeName(EventType type);
bool bubbles(EventType type);

struct Event {
  explicit Event(EventType t, Point p = {}) : type(t), stagePosition(p) {}

  EventType type;
  DisplayObject* target = nullptr;
  DisplayObject* currentTarget = nullptr;
  Point stagePosition;
  std::string key;  // KeyDown: "back", "menu" or the key's own name

  void stopPropagation() { propagationStopped = true; }
  void stopImmediatePropagation() { propagationStopped = immediateStopped = true; }
  void preventDefault() { defaultPrevented = true; }

  bool propagationStopped = false;
  bool immediateStopped = false;
  bool defaultPrevented = false;
};

using Handler = std::function<void(Event&)>;

// Changes whenever any display tree's shape or any object's listeners change, so that what a
// walk of the tree found can be kept until then. One thread runs every tree.
uint64_t treeVersion();
void treeChanged();

// Listeners are named after the operation they run ("aa", "flipCard2"): registering the same
// name for the same event and owner again keeps the one registration. The owner is the object
// whose behaviour the listener is; once it is gone or off the stage the listener is inert.
class EventDispatcher {
 public:
  virtual ~EventDispatcher() = default;

  void addEventListener(EventType type, std::string name, const DisplayObject* owner, Handler handler);
  void removeEventListener(EventType type, std::string_view name);
  bool hasEventListener(EventType type) const;
  bool hasEventListener(EventType type, std::string_view name) const;

  // Runs this object's listeners for the event, each under the runtime's step guard.
  void notifyListeners(Event& event, Runtime& runtime);

 private:
  struct Listener {
    EventType type;
    std::string name;
    std::weak_ptr<const DisplayObject> owner;
    bool hasOwner;
    std::shared_ptr<Handler> handler;
  };
  std::vector<Listener> listeners_;
};

}  // namespace engine
