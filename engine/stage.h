#pragma once

#include <memory>
#include <string>

#include "engine/display_object.h"

namespace engine {

constexpr double kStageWidth = 1280;
constexpr double kStageHeight = 720;
constexpr int kFramesPerSecond = 24;

// The top of the display tree. It turns pointer positions and keys into events: the target
// of a pointer event is the topmost interactive object whose drawn pixels are under it.
//
//   press   -> over/out and roll-over/roll-out for the point, then mouseDown bubbles
//   move    -> over/out and roll-over/roll-out as the target changes, then mouseMove bubbles;
//              a drag in progress follows the pointer first
//   release -> over/out, mouseUp bubbles (the stage receives it even with no target), then
//              click bubbles when the release lands on the object that took the press
//
// Interaction state is held as ids, so that a removed object is simply no longer found.
class Stage : public Container {
 public:
  explicit Stage(Runtime& runtime);

  Runtime& stageRuntime() const { return runtime_; }

  void pointerDown(Point p);
  void pointerMove(Point p);
  void pointerUp(Point p);
  Point pointer() const { return pointer_; }

  // The object a pointer event at the point would go to, or nullptr for the bare stage.
  DisplayObject* targetAt(Point p) const;

  // One drag at a time; the object keeps the offset from the pointer that it had at the start.
  void startDrag(DisplayObject& object);
  void stopDrag();
  DisplayObject* dragged() const;

  // The application-wide key handler sees every key first. Returns whether the key's default
  // action was cancelled.
  void setKeyHandler(const DisplayObject* owner, std::string name, Handler handler);
  bool keyDown(const std::string& key);
  // A key coming up again goes to the stage's own listeners.
  void keyUp(const std::string& key);

  // Finds an object on the stage by id.
  DisplayObject* find(uint64_t id) const;

  // Whether anything changed since the changes were last taken.
  bool hasChanges() const { return changed_ || subtreeChanged_ || !damage_.empty(); }
  // An area (stage units) to redraw with the next changes, for what the tree does not show.
  void addDamage(const Rect& area);
  // The areas (stage units) whose pixels may differ from when the changes were last taken: where
  // each changed object stood then and where it stands now. Taking them starts afresh.
  std::vector<Rect> takeDamage();

 private:
  // The object's painted area now, recorded; where it changed, the old and the new area go
  // into `damage`. Below a changed object (`redraw`) every area is measured afresh.
  static Rect settle(DisplayObject& o, const Matrix& toStage, bool redraw, std::vector<Rect>& damage);
  // A subtree that shows nothing: its changes are dropped, but a mask in it still shapes its object.
  static void forget(DisplayObject& o, std::vector<Rect>& damage);
  DisplayObject* targetIn(const Container& container, Point p) const;
  void updateHover(Point p);
  void fire(DisplayObject* target, EventType type, Point p);
  void setPressedLook(uint64_t id, bool pressed);

  Runtime& runtime_;
  std::vector<Rect> damage_;
  Point pointer_;
  std::vector<uint64_t> hoverChain_;  // the object under the pointer, then its ancestors
  uint64_t pressId_ = 0;
  uint64_t dragId_ = 0;
  Point dragOffset_;
  std::string keyHandlerName_;
  std::weak_ptr<const DisplayObject> keyHandlerOwner_;
  Handler keyHandler_;
};

}  // namespace engine
