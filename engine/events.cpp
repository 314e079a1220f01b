/*
 * Keeps each object's listeners in the order they were added and runs those that match an event.
 * Delivery works on a copy of the matching entries, then checks each one again just before its
 * call, because an earlier handler may have removed it, stopped the event or taken its owner off
 * the stage. Adding or removing listeners also raises a global version number, by which results of
 * tree walks can be judged stale.
 */
#include "engine/events.h"

#include <algorithm>

#include "engine/display_object.h"
#include "engine/runtime.h"

namespace engine {

std::string_view eventTypeName(EventType type) {
  switch (type) {
    case EventType::MouseDown: return "mouseDown";
    case EventType::MouseUp: return "mouseUp";
    case EventType::Click: return "click";
    case EventType::MouseMove: return "mouseMove";
    case EventType::MouseOver: return "mouseOver";
    case EventType::MouseOut: return "mouseOut";
    case EventType::RollOver: return "rollOver";
    case EventType::RollOut: return "rollOut";
    case EventType::EnterFrame: return "enterFrame";
    case EventType::KeyDown: return "keyDown";
    case EventType::KeyUp: return "keyUp";
  }
  return "?";
}

namespace {
uint64_t treeVersionNow = 0;
}

uint64_t treeVersion() { return treeVersionNow; }
void treeChanged() { ++treeVersionNow; }

bool bubbles(EventType type) {
  // For these types the dispatch path ends at the target, so no ancestor hears them.
  return type != EventType::RollOver && type != EventType::RollOut && type != EventType::EnterFrame;
}

void EventDispatcher::addEventListener(EventType type, std::string name, const DisplayObject* owner,
                                       Handler handler) {
  auto same = [&](const Listener& l) {
    return l.type == type && l.name == name && l.owner.lock().get() == owner;
  };
  // The earlier registration wins: the new handler is dropped, even if it does something else.
  if (std::any_of(listeners_.begin(), listeners_.end(), same)) return;
  std::weak_ptr<const DisplayObject> weakOwner;
  if (owner) weakOwner = owner->weak_from_this();
  treeChanged();
  // The flag tells a listener registered without an owner, which may always run, from one whose
  // owner has died; the weak pointer is empty in both cases. The handler's shared pointer serves
  // as the listener's identity during delivery and keeps the function alive if it removes itself
  // while running.
  listeners_.push_back({type, std::move(name), weakOwner, owner != nullptr,
                        std::make_shared<Handler>(std::move(handler))});
}

void EventDispatcher::removeEventListener(EventType type, std::string_view name) {
  // The owner plays no part here: listeners of different owners under the same type and name all
  // go.
  std::erase_if(listeners_, [&](const Listener& l) { return l.type == type && l.name == name; });
  treeChanged();
}

bool EventDispatcher::hasEventListener(EventType type) const {
  // Counts inert listeners too, whose owner is gone or off the stage.
  return std::any_of(listeners_.begin(), listeners_.end(), [&](const Listener& l) { return l.type == type; });
}

bool EventDispatcher::hasEventListener(EventType type, std::string_view name) const {
  return std::any_of(listeners_.begin(), listeners_.end(),
                     [&](const Listener& l) { return l.type == type && l.name == name; });
}

void EventDispatcher::notifyListeners(Event& event, Runtime& runtime) {
  // A snapshot: listeners added while dispatching wait for the next event, removed ones still
  // finish this one only if they already started.
  std::vector<Listener> snapshot;
  for (const auto& l : listeners_) {
    if (l.type == event.type) snapshot.push_back(l);
  }
  for (auto& l : snapshot) {
    if (event.immediateStopped) break;
    // Compared by handler pointer, not by name, so a listener removed and added again under the
    // same name during this event counts as new and waits.
    bool stillListed = std::any_of(listeners_.begin(), listeners_.end(),
                                   [&](const Listener& x) { return x.handler == l.handler; });
    if (!stillListed) continue;
    // Locked for the length of the call, so the owner cannot be destroyed while its handler runs.
    std::shared_ptr<const DisplayObject> owner = l.owner.lock();
    if (l.hasOwner && (!owner || !owner->onStage())) continue;
    std::string where = (owner ? owner->className() + "." : std::string()) + l.name;
    runtime.guard(where, [&] { (*l.handler)(event); });
  }
}

}  // namespace engine
