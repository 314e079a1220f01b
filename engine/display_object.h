#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/events.h"
#include "engine/geometry.h"
#include "engine/graphics.h"
#include "engine/log.h"

namespace engine {

class Container;
class Stage;
class Runtime;
struct Placement;

// The common ground of everything on the display tree: a name, a class name, a transform,
// visibility, opacity, and listeners. Objects are held by shared_ptr; the tree owns its children
// and a running handler keeps its object alive until it returns.
class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
 public:
  explicit DisplayObject(std::string className);
  ~DisplayObject() override;
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  uint64_t id() const { return id_; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& className() const { return className_; }

  double x() const { return x_; }
  double y() const { return y_; }
  double scaleX() const { return scaleX_; }
  double scaleY() const { return scaleY_; }
  double rotation() const { return rotation_; }  // degrees, clockwise
  double alpha() const { return alpha_; }
  bool visible() const { return visible_; }
  void setX(double v) { update(x_, v); }
  void setY(double v) { update(y_, v); }
  void setPosition(double x, double y) {
    update(x_, x);
    update(y_, y);
  }
  void setScaleX(double v) { update(scaleX_, v); }
  void setScaleY(double v) { update(scaleY_, v); }
  void setScale(double v) {
    update(scaleX_, v);
    update(scaleY_, v);
  }
  void setRotation(double v) { update(rotation_, v); }
  void setAlpha(double v) { update(alpha_, v); }
  void setVisible(bool v) { update(visible_, v); }

  // Size in the parent's space; setting it scales the object.
  double width() const;
  double height() const;
  void setWidth(double w);
  void setHeight(double h);

  // An object transparent to the pointer is skipped with its subtree: what lies beneath is hit.
  bool pointerTransparent() const { return pointerTransparent_; }
  void setPointerTransparent(bool v) { pointerTransparent_ = v; }

  // Only the parts of this object under the mask's drawn pixels show and take the pointer.
  DisplayObject* mask() const { return mask_.get(); }
  void setMask(std::shared_ptr<DisplayObject> mask);
  // An object that masks a living one is drawn only as that mask, never in the normal pass.
  bool isMask() const { return !maskOf_.expired(); }

  Container* parent() const { return parent_; }
  Stage* stage() const;
  bool onStage() const { return stage() != nullptr; }
  // The runtime of the stage this object stands on; a StepFailure when it stands on none.
  Runtime& runtime() const;
  // The top-level clip under the stage.
  DisplayObject* root() const;

  Matrix localMatrix() const;
  Matrix stageMatrix() const;
  Point localToGlobal(Point local) const;
  Point globalToLocal(Point global) const;

  // What this object draws itself, in its own space, children excluded.
  virtual Rect contentBounds() const { return {}; }
  // Every pixel its own drawing can touch, in its own space: the content and what spills over.
  virtual Rect inkBounds() const { return contentBounds(); }
  // The same seen through `m` (from its own space to another's): the box round inkBounds()
  // through m, or tighter where a kind knows where its ink lies.
  virtual Rect inkBoundsThrough(const Matrix& m) const { return m.boxOf(inkBounds()); }
  // The parts of its own drawing that lie apart, when it is in such parts; otherwise none.
  virtual const std::vector<Rect>& inkParts() const;
  // Whether its own drawn pixels cover the point (its own space).
  virtual bool hitContent(Point) const { return false; }
  // Bounds of the object and its visible subtree, in its own space.
  virtual Rect localBounds() const { return contentBounds(); }
  // Bounds in the space of another object (nullptr: the stage).
  Rect boundsIn(const DisplayObject* space) const;
  // Shape-accurate test of a stage point against this object's visible subtree.
  virtual bool hitTestPoint(Point stagePoint) const;

  // Objects that can be pointer targets (clips and buttons); plain drawings belong to their clip.
  virtual bool interactive() const { return false; }
  // The app's own public fields, for the driver's `get` (cards give `hiddenValue`).
  virtual void describeFields(nlohmann::json&) const {}

  // Set by the timeline that placed this object.
  const Placement* placement() const { return placement_; }

  // Runs the listeners for the event on this object and its ancestors, as it bubbles.
  void dispatchEvent(Event& event);

  // Says that what this object shows, or where, has changed: the stage redraws where it stood
  // and where it stands now. Every setter of the engine that can change pixels calls it; a kind
  // that paints from state of its own calls it whenever that state changes.
  void markChanged();
  // How many times markChanged() was called: an object whose count stands has shown the same,
  // at the same place in its parent, since (its children aside).
  uint64_t changeCount() const { return changes_; }
  // Where the object's visible subtree stood on the stage (stage units) when the stage's changes
  // were last taken; what a partial redraw may leave out when it lies outside the change.
  const Rect& paintedArea() const { return paintedArea_; }

 protected:
  bool maskCovers(Point stagePoint) const;

 private:
  friend class Container;
  friend class MovieClip;
  friend class Stage;

  template <class T>
  void update(T& field, T value) {
    if (field == value) return;
    field = value;
    markChanged();
  }
  // Flags the ancestors as holding a change, up to the first that already knows.
  void markAncestors();

  uint64_t id_;
  std::string className_;
  std::string name_;
  double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
  bool visible_ = true;
  bool pointerTransparent_ = false;
  std::shared_ptr<DisplayObject> mask_;
  std::weak_ptr<DisplayObject> maskOf_;
  Container* parent_ = nullptr;
  const Placement* placement_ = nullptr;
  // Change tracking. Whenever an object holds a change (its own or one below it), so do all of
  // its ancestors: a stage with neither flag has nothing to redraw.
  Rect paintedArea_;
  std::vector<Rect> paintedParts_;  // on the stage, of inkParts() as it stood then
  bool changed_ = true;
  bool subtreeChanged_ = false;
  uint64_t changes_ = 0;
};

// A plain vector drawing.
class Shape : public DisplayObject {
 public:
  Shape() : DisplayObject("Shape"), graphics_(this) {}
  Graphics& graphics() { return graphics_; }
  const Graphics& graphics() const { return graphics_; }
  Rect contentBounds() const override { return graphics_.bounds(); }
  Rect inkBounds() const override { return graphics_.reach(); }
  Rect inkBoundsThrough(const Matrix& m) const override { return graphics_.reachThrough(m); }
  const std::vector<Rect>& inkParts() const override { return graphics_.partsApart(); }
  bool hitContent(Point p) const override { return graphics_.hitTest(p); }

 private:
  Graphics graphics_;
};

// An object with children, stacked back to front; it can draw under them and take the pointer.
class Container : public DisplayObject {
 public:
  explicit Container(std::string className = "Sprite") : DisplayObject(std::move(className)), graphics_(this) {}
  ~Container() override;

  Graphics& graphics() { return graphics_; }
  const Graphics& graphics() const { return graphics_; }

  // Added on top of everything, above the children a timeline placed.
  DisplayObject& addChild(std::shared_ptr<DisplayObject> child);
  DisplayObject& addChildAt(std::shared_ptr<DisplayObject> child, size_t index);
  void removeChild(DisplayObject& child);
  size_t numChildren() const { return children_.size(); }
  DisplayObject& childAt(size_t index) const { return *children_.at(index); }
  const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }
  std::shared_ptr<DisplayObject> childPtr(const DisplayObject& child) const;
  size_t childIndex(const DisplayObject& child) const;
  void setChildIndex(DisplayObject& child, size_t index);

  // The named child, or nullptr.
  DisplayObject* findChild(std::string_view name) const;
  // The named child; a StepFailure when the current frame does not place it.
  DisplayObject& child(std::string_view name) const;
  template <class T>
  T& child(std::string_view name) const {
    DisplayObject& found = child(name);
    if (auto* typed = dynamic_cast<T*>(&found)) return *typed;
    throw StepFailure("child '" + std::string(name) + "' is a " + found.className());
  }

  // A button-like clip shows the hand pointer.
  bool buttonMode() const { return buttonMode_; }
  void setButtonMode(bool v) { buttonMode_ = v; }

  // Drawn from one raster of it with all it holds, standing or moving, for as long as they stay
  // as they are: art of several layers shown again and again (a sticker on a page of the book)
  // then costs one copy where it is drawn.
  bool drawnWhole() const { return drawnWhole_; }
  void setDrawnWhole(bool v) {
    if (drawnWhole_ == v) return;
    drawnWhole_ = v;
    markChanged();
  }

  Rect contentBounds() const override { return graphics_.bounds(); }
  Rect inkBounds() const override { return graphics_.reach(); }
  Rect inkBoundsThrough(const Matrix& m) const override { return graphics_.reachThrough(m); }
  bool hitContent(Point p) const override { return graphics_.hitTest(p); }
  Rect localBounds() const override;
  bool hitTestPoint(Point stagePoint) const override;
  bool interactive() const override { return true; }

 protected:
  // Places a timeline child among the others by depth, below every child added by code.
  void insertPlaced(std::shared_ptr<DisplayObject> child, int depth);

 private:
  std::vector<std::shared_ptr<DisplayObject>> children_;
  Graphics graphics_;
  bool buttonMode_ = false;
  bool drawnWhole_ = false;
};

// A button: a clip whose whole purpose is to be pressed. It shows the hand pointer, and while
// a finger holds it down it is drawn slightly smaller, so that a child sees the press land.
class Button : public Container {
 public:
  static constexpr double kPressedScale = 0.94;

  explicit Button(std::string className = "SimpleButton") : Container(std::move(className)) {
    setButtonMode(true);
  }
  bool pressed() const { return pressed_; }
  // What the press does to its drawing, in its own space: smaller about its middle.
  Matrix pressedLook() const;
  void setPressed(bool v) {
    if (pressed_ == v) return;
    pressed_ = v;
    markChanged();
  }

 private:
  bool pressed_ = false;
};

}  // namespace engine
