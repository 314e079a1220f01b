/*
 * Places objects in a tree, converts points and boxes between their spaces, hit-tests them, sends
 * events up the tree and records what must be redrawn. Transforms, the stage and the runtime are
 * found by following parent pointers to the top, so an object in a detached tree has no stage.
 * Changes climb the same way and stop at the first ancestor already flagged. Container's methods
 * keep the child list and the children's raw parent pointers in step, and raise the tree version
 * when they add, remove or reorder a child.
 */
#include "engine/display_object.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/movie_clip.h"
#include "engine/runtime.h"
#include "engine/stage.h"

namespace engine {

namespace {
// Ids start at 1 and only count up, so an id is not given to a second object after the first is
// destroyed.
std::atomic<uint64_t> nextId{1};
constexpr double kDegrees = 3.14159265358979323846 / 180.0;
// Children added by code stand above every depth a timeline uses.
constexpr int kCodeDepth = INT_MAX;

int depthOf(const DisplayObject& o) { return o.placement() ? o.placement()->depth : kCodeDepth; }
}  // namespace

DisplayObject::DisplayObject(std::string className) : id_(nextId++), className_(std::move(className)) {}

// A mask whose object is gone is drawn as itself again.
DisplayObject::~DisplayObject() {
  if (mask_) mask_->markChanged();
}

void DisplayObject::setMask(std::shared_ptr<DisplayObject> mask) {
  if (mask == mask_) return;
  if (mask_) {
    // The back link is cleared only if it still points here: another object may have taken the
    // same mask since, and its link must stay.
    if (mask_->maskOf_.lock().get() == this) mask_->maskOf_.reset();
    mask_->markChanged();
  }
  mask_ = std::move(mask);
  if (mask_) {
    // This object must already be held by a shared_ptr. Within its own constructor
    // weak_from_this() is empty, and isMask() would stay false for the mask.
    mask_->maskOf_ = weak_from_this();
    mask_->markChanged();
  }
  markChanged();
}

void DisplayObject::markChanged() {
  ++changes_;
  // A set changed_ means the ancestors are flagged too, so further changes need no second walk up;
  // only the count goes on rising.
  if (!changed_) {
    changed_ = true;
    markAncestors();
  }
  // A mask off the stage is found by no walk of the tree: the object it masks carries its change.
  if (auto masked = maskOf_.lock(); masked && !onStage()) masked->markChanged();
}

void DisplayObject::markAncestors() {
  for (DisplayObject* p = parent_; p && !p->subtreeChanged_; p = p->parent_) p->subtreeChanged_ = true;
}

double DisplayObject::width() const { return boundsIn(parent_).width(); }
double DisplayObject::height() const { return boundsIn(parent_).height(); }

void DisplayObject::setWidth(double w) {
  // The scale is worked out from the unscaled local bounds: a drawing 50 wide set to 100 gets
  // scaleX 2, whatever its scale was. An object without area keeps its scale, which avoids a
  // division by zero.
  double own = localBounds().width();
  if (own > 0) setScaleX(w / own);
}

void DisplayObject::setHeight(double h) {
  double own = localBounds().height();
  if (own > 0) setScaleY(h / own);
}

Stage* DisplayObject::stage() const {
  const DisplayObject* top = this;
  while (top->parent_) top = top->parent_;
  return dynamic_cast<Stage*>(const_cast<DisplayObject*>(top));
}

Runtime& DisplayObject::runtime() const {
  Stage* s = stage();
  if (!s) throw StepFailure(className_ + " is not on the stage");
  return s->stageRuntime();
}

DisplayObject* DisplayObject::root() const {
  // Stops one step below the top of the tree. The top itself has nothing above it and gives
  // nullptr.
  const DisplayObject* top = this;
  while (top->parent_ && top->parent_->parent_) top = top->parent_;
  return top->parent_ ? const_cast<DisplayObject*>(top) : nullptr;
}

Matrix DisplayObject::localMatrix() const {
  double r = rotation_ * kDegrees;
  double cs = std::cos(r), sn = std::sin(r);
  // Scales first, then turns, then moves. With scaleX 2 and rotation 90 the local point (1, 0)
  // lands at (x, y + 2), which is clockwise because y runs downwards.
  return {cs * scaleX_, sn * scaleX_, -sn * scaleY_, cs * scaleY_, x_, y_};
}

Matrix DisplayObject::stageMatrix() const {
  Matrix m = localMatrix();
  // The order matters: the object's own matrix applies first and each parent's after it, up to and
  // including the top object's.
  for (const DisplayObject* p = parent_; p; p = p->parent_) m = m.then(p->localMatrix());
  return m;
}

Point DisplayObject::localToGlobal(Point local) const { return stageMatrix().apply(local); }
Point DisplayObject::globalToLocal(Point global) const { return stageMatrix().inverted().apply(global); }

const std::vector<Rect>& DisplayObject::inkParts() const {
  static const std::vector<Rect> kWhole;
  return kWhole;
}

Rect DisplayObject::boundsIn(const DisplayObject* space) const {
  Matrix toSpace = stageMatrix();
  if (space) toSpace = toSpace.then(space->stageMatrix().inverted());
  return toSpace.apply(localBounds());
}

bool DisplayObject::maskCovers(Point stagePoint) const {
  return !mask_ || mask_->hitTestPoint(stagePoint);
}

bool DisplayObject::hitTestPoint(Point stagePoint) const {
  if (!visible_ || !maskCovers(stagePoint)) return false;
  return hitContent(globalToLocal(stagePoint));
}

void DisplayObject::dispatchEvent(Event& event) {
  Stage* s = stage();
  if (!s) return;
  Runtime& runtime = s->stageRuntime();
  // The whole path is fixed, and held by shared pointers, before any listener runs. A handler may
  // then remove or release objects on it without changing who hears the event or leaving a
  // dangling pointer.
  std::vector<std::shared_ptr<DisplayObject>> path;
  for (DisplayObject* o = this; o; o = o->parent_) {
    path.push_back(o->shared_from_this());
    if (!bubbles(event.type)) break;
  }
  event.target = this;
  for (auto& o : path) {
    event.currentTarget = o.get();
    o->notifyListeners(event, runtime);
    if (event.propagationStopped) break;
  }
}

Container::~Container() {
  // Children may be held elsewhere and outlive this container; their raw parent pointer must not
  // dangle.
  for (auto& c : children_) c->parent_ = nullptr;
}

DisplayObject& Container::addChild(std::shared_ptr<DisplayObject> child) {
  return addChildAt(std::move(child), children_.size());
}

DisplayObject& Container::addChildAt(std::shared_ptr<DisplayObject> child, size_t index) {
  if (child->parent_) child->parent_->removeChild(*child);
  child->parent_ = this;
  // Clamped only after the child has left its old parent: if that was this container, the list is
  // now one shorter. An index past the end means on top.
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<long>(index), child);
  treeChanged();
  // Wherever it stood before, it now stands here: its new ancestors learn of it too.
  child->changed_ = true;
  // Called directly, since markChanged() would skip the walk for a child whose changed_ flag was
  // already set under its old parent, or since it was made.
  child->markAncestors();
  return *child;
}

void Container::insertPlaced(std::shared_ptr<DisplayObject> child, int depth) {
  // Finds the first child that stands deeper than the new one, so an equal depth goes after those
  // already there. With depths 1, 4 and one child added by code, a new depth 4 goes in at index 2,
  // still below the code's child.
  auto at = std::find_if(children_.begin(), children_.end(),
                         [&](const auto& c) { return depthOf(*c) > depth; });
  addChildAt(std::move(child), static_cast<size_t>(at - children_.begin()));
}

void Container::removeChild(DisplayObject& child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
  if (it == children_.end()) return;
  // The area it was last painted on is handed over while the stage can still be reached from here;
  // once the child is gone, nothing in the tree would tell the stage to repaint that spot.
  if (Stage* s = stage()) s->addDamage(child.paintedArea_);
  child.paintedArea_ = {};
  child.paintedParts_.clear();
  (*it)->parent_ = nullptr;
  // This may release the last reference to the child, so it is not touched after this line.
  children_.erase(it);
  treeChanged();
}

std::shared_ptr<DisplayObject> Container::childPtr(const DisplayObject& child) const {
  for (const auto& c : children_) {
    if (c.get() == &child) return c;
  }
  return nullptr;
}

size_t Container::childIndex(const DisplayObject& child) const {
  for (size_t i = 0; i < children_.size(); ++i) {
    if (children_[i].get() == &child) return i;
  }
  throw StepFailure(child.className() + " is not a child of " + className());
}

void Container::setChildIndex(DisplayObject& child, size_t index) {
  // Keeps the child alive while it is out of the list. The index counts positions after the
  // removal: in A, B, C, moving A to 2 gives B, C, A.
  auto keep = childPtr(child);
  if (!keep) throw StepFailure(child.className() + " is not a child of " + className());
  children_.erase(children_.begin() + static_cast<long>(childIndex(child)));
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<long>(index), keep);
  treeChanged();
  child.markChanged();
}

DisplayObject* Container::findChild(std::string_view name) const {
  for (const auto& c : children_) {
    // When several children share a name, the rearmost one is found.
    if (c->name() == name) return c.get();
  }
  return nullptr;
}

DisplayObject& Container::child(std::string_view name) const {
  if (DisplayObject* found = findChild(name)) return *found;
  std::string where = className();
  if (auto* clip = dynamic_cast<const MovieClip*>(this)) where += " frame " + std::to_string(clip->currentFrame());
  throw StepFailure("no child '" + std::string(name) + "' on " + where);
}

Rect Container::localBounds() const {
  Rect r = contentBounds();
  for (const auto& c : children_) {
    if (!c->visible()) continue;
    // A child whose box has no area adds nothing, because the matrix turns such a box into one
    // that holds no points.
    r.add(c->localMatrix().apply(c->localBounds()));
  }
  return r;
}

bool Container::hitTestPoint(Point stagePoint) const {
  // Being hidden or outside the mask rules out the whole subtree. The children get the stage point
  // unchanged, as each converts it into its own space.
  if (!visible() || !maskCovers(stagePoint)) return false;
  if (hitContent(globalToLocal(stagePoint))) return true;
  return std::any_of(children_.begin(), children_.end(),
                     [&](const auto& c) { return c->hitTestPoint(stagePoint); });
}

Matrix Button::pressedLook() const {
  Rect bounds = localBounds();
  if (!pressed_ || bounds.empty()) return {};
  double cx = (bounds.left + bounds.right) / 2, cy = (bounds.top + bounds.bottom) / 2;
  // The offset keeps the middle in place. For bounds from 0 to 100 the middle is 50 and the offset
  // 3, so the edges land at 3 and 97.
  return {kPressedScale, 0, 0, kPressedScale, cx * (1 - kPressedScale), cy * (1 - kPressedScale)};
}

}  // namespace engine
