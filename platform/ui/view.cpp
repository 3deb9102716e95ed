/*
 * Implements View. Each geometry setter hands its old and new value to the shared Animator while
 * it is recording, then stores the new model value at once and asks for a redraw. The presentation
 * getters rebuild what the screen shows by interpolating running animations at their group's
 * progress. attach() and removeFromSuperview() keep the subview lists, the weak superview links
 * and the subclass hooks in a fixed order. A bounds size change drives autoresizing of subviews
 * and then a layout pass. Point conversion goes through the topmost ancestor's space, and hit
 * testing walks subviews front to back using model geometry.
 */
#include "platform/ui/view.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/ui/animator.h"
#include "platform/ui/application.h"
#include "platform/ui/compositor.h"
#include "platform/ui/drawn_state.h"
#include "platform/ui/screen.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"

namespace ui {

namespace {

// Calls the window hooks on a subtree around a change of the window it is in.
void notifyWillMoveToWindow(View& view, const std::shared_ptr<Window>& window) {
  // The parent gets the hook before its subviews, so the subtree is notified top down.
  view.willMoveToWindow(window);
  for (const auto& sub : view.subviews()) notifyWillMoveToWindow(*sub, window);
}
void notifyDidMoveToWindow(View& view) {
  view.didMoveToWindow();
  // Loops over a copy of the subview list, so a didMoveToWindow hook that adds or removes subviews
  // does not break the loop.
  for (const auto& sub : std::vector<std::shared_ptr<View>>(view.subviews())) notifyDidMoveToWindow(*sub);
}

// Moves the bounds centre to the origin, applies the transform about it, then moves it to the
// centre. With bounds (0,0,100,50), centre (200,300) and an identity transform, the point (0,0)
// goes to (-50,-25) and then to (150,275).
gfx::AffineTransform toSuperview(const gfx::Rect& bounds, gfx::Point center, const gfx::AffineTransform& t) {
  const gfx::Point boundsCenter = bounds.center();
  return gfx::AffineTransform::translation(-boundsCenter.x, -boundsCenter.y)
      .concat(t)
      .concat(gfx::AffineTransform::translation(center.x, center.y));
}

}  // namespace

// The bounds start at origin zero with the frame's size, and the centre is the frame's midpoint. A
// frame of (10,20,100,40) gives bounds (0,0,100,40) and centre (60,40).
View::View(const gfx::Rect& frame)
    : bounds_(0, 0, frame.size.width, frame.size.height), center_{frame.midX(), frame.midY()} {}

View::~View() = default;

// --- geometry ---

gfx::Rect View::frame() const {
  // With an identity transform, bounds (0,0,100,40) and centre (60,40) map back to the frame
  // (10,20,100,40).
  const gfx::Rect local(bounds_.origin, bounds_.size);
  return transformToSuperview().apply(local);
}

void View::setFrame(const gfx::Rect& frame) {
  gfx::Size size = frame.size;
  // With the identity, the frame's size becomes the bounds' size unchanged.
  if (!transform_.isIdentity()) {
    // With a pure scale the frame still says how large the bounds are; otherwise keep the bounds' size.
    if (transform_.b == 0 && transform_.c == 0 && transform_.a != 0 && transform_.d != 0) {
      // With a=d=2, a frame 200 wide gives bounds 100 wide. fabs keeps the size positive under a
      // flip such as a=-1.
      size = {frame.size.width / std::fabs(transform_.a), frame.size.height / std::fabs(transform_.d)};
    } else {
      // Under a rotation or shear, setFrame only moves the centre.
      size = bounds_.size;
    }
  }
  // The centre is set first. setBounds may then autoresize subviews, and they read this view's new
  // size.
  setCenter({frame.midX(), frame.midY()});
  setBounds(gfx::Rect(bounds_.origin, size));
}

void View::setBounds(const gfx::Rect& bounds) {
  // The model value changes right away in every case. Recording only lets the Animator show the
  // move from the old value.
  if (Animator::shared().recording())
    Animator::shared().recordChange(*this, AnimatedProperty::Bounds, bounds_, bounds);
  const gfx::Size oldSize = bounds_.size;
  bounds_ = bounds;
  // Only a change of size reacts. Moving the bounds origin just asks for a redraw.
  if (!(oldSize == bounds.size)) boundsSizeChanged(oldSize);
  setNeedsComposite();
}

void View::setCenter(gfx::Point center) {
  if (Animator::shared().recording())
    Animator::shared().recordChange(*this, AnimatedProperty::Center, center_, center);
  center_ = center;
  setNeedsComposite();
}

void View::setTransform(const gfx::AffineTransform& transform) {
  if (Animator::shared().recording()) {
    Animator::shared().recordChange(*this, AnimatedProperty::Transform, transform_, transform);
  }
  transform_ = transform;
  setNeedsComposite();
}

void View::setAlpha(double alpha) {
  // Clamping comes before recording, so an animation heads for the clamped value. For example, 1.5
  // becomes 1.
  alpha = std::clamp(alpha, 0.0, 1.0);
  if (Animator::shared().recording())
    Animator::shared().recordChange(*this, AnimatedProperty::Alpha, alpha_, alpha);
  alpha_ = alpha;
  setNeedsComposite();
}

void View::setHidden(bool hidden) {
  // Hidden is not recorded with the Animator, so it flips without animating. Setting the same
  // value asks for no redraw.
  if (hidden_ == hidden) return;
  hidden_ = hidden;
  setNeedsComposite();
}

// Returns the first animation found for the property, or nullptr when none runs.
const PropertyAnimation* View::animationFor(AnimatedProperty property) const {
  for (const auto& a : animations_) {
    if (a->property == property) return a.get();
  }
  return nullptr;
}

gfx::Point View::presentationCenter() const {
  if (const auto* a = animationFor(AnimatedProperty::Center)) {
    // Interpolates between the animation's from and to values at its group's current progress.
    return std::get<gfx::Point>(interpolate(a->from, a->to, Animator::shared().progress(*a->group)));
  }
  return center_;
}

gfx::Rect View::presentationBounds() const {
  if (const auto* a = animationFor(AnimatedProperty::Bounds)) {
    return std::get<gfx::Rect>(interpolate(a->from, a->to, Animator::shared().progress(*a->group)));
  }
  return bounds_;
}

gfx::AffineTransform View::presentationTransform() const {
  gfx::AffineTransform t = transform_;
  if (const auto* a = animationFor(AnimatedProperty::Transform)) {
    t = std::get<gfx::AffineTransform>(interpolate(a->from, a->to, Animator::shared().progress(*a->group)));
  }
  // Each running rotation's current angle is applied before the model or animated transform, so
  // the spin is about the bounds centre and comes under any scale in t.
  for (const auto& rotation : rotations_) {
    t = gfx::AffineTransform::rotation(Animator::shared().rotationAngle(*rotation)).concat(t);
  }
  return t;
}

double View::presentationAlpha() const {
  if (const auto* a = animationFor(AnimatedProperty::Alpha)) {
    return std::get<double>(interpolate(a->from, a->to, Animator::shared().progress(*a->group)));
  }
  return alpha_;
}

gfx::Rect View::presentationFrame() const {
  const gfx::Rect b = presentationBounds();
  // Built wholly from presentation values, so it can differ from frame() while an animation runs.
  return presentationTransformToSuperview().apply(gfx::Rect(b.origin, b.size));
}

gfx::AffineTransform View::transformToSuperview() const {
  return toSuperview(bounds_, center_, transform_);
}

gfx::AffineTransform View::presentationTransformToSuperview() const {
  return toSuperview(presentationBounds(), presentationCenter(), presentationTransform());
}

// --- appearance ---

void View::setClipsToBounds(bool clips) {
  clipsToBounds_ = clips;
  setNeedsComposite();
}
void View::setBackgroundColor(const gfx::Color& color) {
  backgroundColor_ = color;
  setNeedsComposite();
}
void View::setContentMode(ContentMode mode) {
  contentMode_ = mode;
  setNeedsComposite();
}
double View::contentScaleFactor() const {
  // A stored scale of 0 or less means the screen's scale.
  return contentScale_ > 0 ? contentScale_ : Screen::main().scale();
}
void View::setContentScaleFactor(double scale) {
  contentScale_ = scale;
  // The backing image's pixel size depends on the scale, so the content is redrawn.
  setNeedsDisplay();
}
void View::setContents(gfx::ImagePtr image) {
  contents_ = std::move(image);
  setNeedsComposite();
}
void View::setCornerRadius(double radius) {
  // Negative radii and widths are stored as 0.
  cornerRadius_ = std::max(0.0, radius);
  setNeedsComposite();
}
void View::setBorderWidth(double width) {
  borderWidth_ = std::max(0.0, width);
  setNeedsComposite();
}
void View::setBorderColor(const gfx::Color& color) {
  borderColor_ = color;
  setNeedsComposite();
}
void View::setShadowColor(const gfx::Color& color) {
  shadowColor_ = color;
  setNeedsComposite();
}
void View::setShadowOffset(gfx::Size offset) {
  shadowOffset_ = offset;
  setNeedsComposite();
}
void View::setShadowOpacity(double opacity) {
  shadowOpacity_ = std::clamp(opacity, 0.0, 1.0);
  setNeedsComposite();
}
void View::setShadowRadius(double radius) {
  shadowRadius_ = std::max(0.0, radius);
  setNeedsComposite();
}
void View::setShadowPath(std::optional<gfx::Path> path) {
  shadowPath_ = std::move(path);
  setNeedsComposite();
}
void View::setMaskPath(std::optional<gfx::Path> path) {
  maskPath_ = std::move(path);
  setNeedsComposite();
}

std::shared_ptr<View> View::viewWithTag(int tag) {
  // A pre-order search, so this view wins over any subview with the same tag. Since tags default
  // to 0, viewWithTag(0) returns an untagged view itself.
  if (tag_ == tag) return sharedView();
  for (const auto& sub : subviews_) {
    if (auto found = sub->viewWithTag(tag)) return found;
  }
  return nullptr;
}

// --- hierarchy ---

std::shared_ptr<Window> View::window() const {
  // Climbs to the topmost ancestor. Only a root that is a Window gives a result, so a tree not
  // under a window returns null.
  const View* top = this;
  while (auto up = top->superview_.lock()) top = up.get();
  if (const auto* w = dynamic_cast<const Window*>(top)) {
    return std::static_pointer_cast<Window>(const_cast<Window*>(w)->sharedView());
  }
  return nullptr;
}

bool View::isDescendantOfView(const View* view) const {
  // The walk starts at this view, so a view counts as its own descendant.
  for (const View* v = this; v; v = v->superview_.lock().get()) {
    if (v == view) return true;
  }
  return false;
}

void View::addSubview(const std::shared_ptr<View>& view) {
  attach(view, subviews_.size());
}

void View::insertSubview(const std::shared_ptr<View>& view, size_t index) {
  attach(view, index);
}

void View::insertSubviewAbove(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling) {
  auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
  // If the sibling is not a subview, the view goes to the front.
  if (it == subviews_.end()) return addSubview(view);
  size_t index = static_cast<size_t>(it - subviews_.begin()) + 1;
  if (view->superview().get() == this) {
    auto own = std::find(subviews_.begin(), subviews_.end(), view);
    // Given [A,B,C], inserting A above C finds index 3, lowers it to 2, and after A is erased that
    // yields [B,C,A].
    if (own < it) --index;  // it moves down one when the view leaves its old place below
  }
  attach(view, index);
}

void View::insertSubviewBelow(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling) {
  auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
  // If the sibling is not a subview, the view goes to the back.
  if (it == subviews_.end()) return insertSubview(view, 0);
  size_t index = static_cast<size_t>(it - subviews_.begin());
  if (view->superview().get() == this) {
    auto own = std::find(subviews_.begin(), subviews_.end(), view);
    // Given [A,B,C], inserting A below C lowers the index from 2 to 1, which after the erase gives
    // [B,A,C].
    if (own < it) --index;
  }
  attach(view, index);
}

void View::attach(const std::shared_ptr<View>& view, size_t index) {
  // Refuses null, this view itself, and any ancestor of this view, since each would make a cycle
  // in the tree.
  if (!view || view.get() == this || isDescendantOfView(view.get())) {
    core::log("addSubview: a view cannot contain itself or an ancestor; ignored");
    return;
  }
  // sharedView() relies on shared_from_this, so this view must already be owned by a
  // std::shared_ptr.
  auto self = sharedView();
  auto oldSuper = view->superview();
  // A move within the same superview fires no hooks. The index is clamped after the erase, so a
  // too-large index puts the view at the front.
  if (oldSuper.get() == this) {  // reorder only
    auto& list = subviews_;
    list.erase(std::find(list.begin(), list.end(), view));
    list.insert(list.begin() + static_cast<long>(std::min(index, list.size())), view);
    setNeedsComposite();
    return;
  }
  // Both windows are read before anything moves. The window hooks and the Application's notice run
  // only when they differ.
  const auto oldWindow = view->window();
  const auto newWindow = window();
  const bool windowChanges = oldWindow != newWindow;
  view->willMoveToSuperview(self);
  if (windowChanges) {
    if (oldWindow) Application::shared()->viewWillLeaveWindow(*view);
    notifyWillMoveToWindow(*view, newWindow);
  }
  // The old parent's willRemoveSubview hook runs before the view leaves its list.
  if (oldSuper) {
    oldSuper->willRemoveSubview(view);
    auto& old = oldSuper->subviews_;
    old.erase(std::find(old.begin(), old.end(), view));
    oldSuper->setNeedsComposite();
  }
  subviews_.insert(subviews_.begin() + static_cast<long>(std::min(index, subviews_.size())), view);
  // The superview link is set before didMoveToWindow, so window() inside that hook already returns
  // the new window.
  view->superview_ = self;
  if (windowChanges) notifyDidMoveToWindow(*view);
  view->didMoveToSuperview();
  didAddSubview(view);
  setNeedsComposite();
}

void View::removeFromSuperview() {
  auto sup = superview();
  if (!sup) return;
  auto self = sharedView();  // keeps this view alive until the end of the call
  const auto oldWindow = window();
  sup->willRemoveSubview(self);
  willMoveToSuperview(nullptr);
  // Leaving a window interrupts the animations of the whole subtree. A removal from a detached
  // tree leaves them running.
  if (oldWindow) {
    Application::shared()->viewWillLeaveWindow(*this);
    interruptAnimationsInTree();
    notifyWillMoveToWindow(*this, nullptr);
  }
  auto& list = sup->subviews_;
  list.erase(std::find(list.begin(), list.end(), self));
  // The link is cleared before didMoveToWindow, so window() returns null inside it.
  superview_.reset();
  if (oldWindow) notifyDidMoveToWindow(*this);
  didMoveToSuperview();
  sup->setNeedsComposite();
}

void View::bringSubviewToFront(const std::shared_ptr<View>& view) {
  auto it = std::find(subviews_.begin(), subviews_.end(), view);
  if (it == subviews_.end()) return;
  // Moves the view to the end of the list, which is drawn last and is hit-tested first.
  std::rotate(it, it + 1, subviews_.end());
  setNeedsComposite();
}

void View::sendSubviewToBack(const std::shared_ptr<View>& view) {
  auto it = std::find(subviews_.begin(), subviews_.end(), view);
  if (it == subviews_.end()) return;
  // Moves the view to index 0, keeping the order of the others.
  std::rotate(subviews_.begin(), it, it + 1);
  setNeedsComposite();
}

void View::willMoveToSuperview(const std::shared_ptr<View>&) {}
void View::didMoveToSuperview() {}
void View::willMoveToWindow(const std::shared_ptr<Window>&) {}
void View::didMoveToWindow() {}
void View::didAddSubview(const std::shared_ptr<View>&) {}
void View::willRemoveSubview(const std::shared_ptr<View>&) {}

// --- drawing and layout ---

void View::draw(gfx::Context&, const gfx::Rect&) {
  // Overrides must not call this, so a set flag means this drawing-free default is what ran.
  baseDrawCalled_ = true;
}

void View::setNeedsDisplay() {
  needsDisplay_ = true;
  // A view once found to draw nothing is checked again. A view known to draw stays Yes.
  if (draws_ == Draws::No) draws_ = Draws::Unknown;
  setNeedsComposite();
}

void View::setNeedsDisplayInRect(const gfx::Rect&) {
  // The rect is ignored, and the whole view is redrawn.
  setNeedsDisplay();
}

void View::layoutSubviews() {}

void View::setNeedsLayout() {
  needsLayout_ = true;
  setNeedsComposite();
}

void View::layoutIfNeeded() {
  // The flag is cleared before layoutSubviews runs, so a setNeedsLayout made inside it stays
  // pending for the next pass.
  if (needsLayout_) {
    needsLayout_ = false;
    layoutSubviews();
  }
  // Subviews are laid out after their parent, over a copy of the list, so layout may add or remove
  // subviews.
  for (const auto& sub : std::vector<std::shared_ptr<View>>(subviews_)) sub->layoutIfNeeded();
}

void View::boundsSizeChanged(gfx::Size oldSize) {
  // Only the Redraw content mode redraws on a resize. Other modes scale or place the existing
  // backing image.
  if (contentMode_ == ContentMode::Redraw) setNeedsDisplay();
  if (autoresizesSubviews_) {
    for (const auto& sub : std::vector<std::shared_ptr<View>>(subviews_))
      sub->resizeWithOldSuperviewSize(oldSize);
  }
  setNeedsLayout();
}

void View::resizeWithOldSuperviewSize(gfx::Size oldSize) {
  auto sup = superview();
  // Without a superview or any mask bit, the frame is left as it is.
  if (!sup || autoresizingMask_ == AutoresizingNone) return;
  const gfx::Size newSize = sup->bounds().size;
  // Works on the frame in the superview's coordinates, and the trailing margin is measured against
  // the old superview size.
  gfx::Rect f = frame();
  // Share the change of one axis among its flexible parts, in proportion to their current lengths.
  auto resizeAxis = [](double delta, double oldTotal, double& origin, double& length, bool flexLead,
                       bool flexLength, bool flexTrail) {
    // Take old width 300 and new 400, so delta is 100, with x=50 and width 100, so the trail is
    // 150. With a flexible left margin and width, the weights are 50 and 100. x grows by 33.3 and
    // the width by 66.7, and the trail stays 150.
    if (delta == 0 || !(flexLead || flexLength || flexTrail)) return;
    const double lead = origin, trail = oldTotal - origin - length;
    double weightLead = flexLead ? std::max(0.0, lead) : 0;
    double weightLength = flexLength ? std::max(0.0, length) : 0;
    double weightTrail = flexTrail ? std::max(0.0, trail) : 0;
    double total = weightLead + weightLength + weightTrail;
    // For example, with x=0 and a width filling the old size, and only the margins flexible, each
    // margin gets half of the change, so the origin moves by delta/2.
    if (total == 0) {  // all flexible parts are empty: share equally
      weightLead = flexLead;
      weightLength = flexLength;
      weightTrail = flexTrail;
      total = weightLead + weightLength + weightTrail;
    }
    origin += delta * weightLead / total;
    length += delta * weightLength / total;
  };
  resizeAxis(newSize.width - oldSize.width, oldSize.width, f.origin.x, f.size.width,
             autoresizingMask_ & FlexibleLeftMargin, autoresizingMask_ & FlexibleWidth,
             autoresizingMask_ & FlexibleRightMargin);
  resizeAxis(newSize.height - oldSize.height, oldSize.height, f.origin.y, f.size.height,
             autoresizingMask_ & FlexibleTopMargin, autoresizingMask_ & FlexibleHeight,
             autoresizingMask_ & FlexibleBottomMargin);
  // This goes through setFrame, so under a rotation only the centre follows the computed frame.
  setFrame(f);
}

// --- coordinates ---

namespace {
// Bounds coordinates of `view` to those of its topmost ancestor (the window's bounds space).
gfx::AffineTransform toRoot(const View* view) {
  gfx::AffineTransform t;
  for (const View* v = view; v; v = v->superview().get()) {
    // The walk stops at the root, so the root's own centre and transform never enter the result.
    if (!v->superview()) break;  // the root's own placement is not part of its coordinate space
    t = t.concat(v->transformToSuperview());
  }
  return t;
}
}  // namespace

gfx::Point View::convertPointToView(gfx::Point point, const View* view) const {
  // Both views are mapped through the shared root space. A null view leaves the point in that root
  // space.
  const gfx::Point rootPoint = toRoot(this).apply(point);
  return view ? toRoot(view).inverted().apply(rootPoint) : rootPoint;
}

gfx::Point View::convertPointFromView(gfx::Point point, const View* view) const {
  const gfx::Point rootPoint = view ? toRoot(view).apply(point) : point;
  // The inverse of this view's path to the root brings the point back down into this view's
  // bounds.
  return toRoot(this).inverted().apply(rootPoint);
}

gfx::Rect View::convertRectToView(const gfx::Rect& rect, const View* view) const {
  gfx::AffineTransform t = toRoot(this);
  if (view) t = t.concat(toRoot(view).inverted());
  return t.apply(rect);
}

gfx::Rect View::convertRectFromView(const gfx::Rect& rect, const View* view) const {
  gfx::AffineTransform t = view ? toRoot(view) : gfx::AffineTransform();
  t = t.concat(toRoot(this).inverted());
  return t.apply(rect);
}

// --- touches ---

bool View::pointInside(gfx::Point point, const Event*) const {
  return bounds_.contains(point);
}

std::shared_ptr<View> View::hitTest(gfx::Point point, const Event* event) {
  // Model values decide here. An alpha below 0.01 counts as invisible even while an animation
  // fades the view back in.
  if (hidden_ || !userInteractionEnabled_ || alpha_ < 0.01) return nullptr;
  for (const auto& a : animations_) {
    // An unreported group that blocks interaction makes this view and its whole subtree
    // untouchable.
    if (a->group->blocksInteraction && !a->group->reported) return nullptr;
  }
  // Subviews that stick out past this view's bounds cannot be hit, because the point is tested
  // here first.
  if (!pointInside(point, event)) return nullptr;
  // Walks from the last subview, which is frontmost, and maps the point into each subview's bounds
  // through the inverse of its model placement.
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
    const auto& sub = *it;
    const gfx::Point local = sub->transformToSuperview().inverted().apply(point);
    if (auto hit = sub->hitTest(local, event)) return hit;
  }
  return sharedView();
}

// --- responder chain ---

std::shared_ptr<Responder> View::nextResponder() const {
  // A view's own controller comes before its superview in the chain.
  if (auto controller = viewController_.lock()) return controller;
  return superview_.lock();
}

std::shared_ptr<ViewController> View::enclosingViewController() const {
  if (auto own = viewController_.lock()) return own;
  // Follows nextResponder past views until something in the chain is a ViewController.
  for (auto next = nextResponder(); next; next = next->nextResponder()) {
    if (auto controller = std::dynamic_pointer_cast<ViewController>(next)) return controller;
  }
  return nullptr;
}

// --- animations ---

bool View::hasAnimations() const {
  return !animations_.empty() || !rotations_.empty() || transition_ != nullptr;
}

void View::removeAllAnimations() {
  // Loops over copies of the lists, so the loops stay valid if the Animator changes them
  // meanwhile.
  for (const auto& a : std::vector<std::shared_ptr<PropertyAnimation>>(animations_)) {
    Animator::shared().interruptAnimation(*this, a);
  }
  for (const auto& r : std::vector<std::shared_ptr<RunningRotation>>(rotations_)) {
    Animator::shared().removeRotation(*this, r->key, false);
  }
  if (transition_) Animator::shared().endTransition(*this, false);
}

void View::interruptAnimationsInTree() {
  removeAllAnimations();
  for (const auto& sub : std::vector<std::shared_ptr<View>>(subviews_)) sub->interruptAnimationsInTree();
}

void View::addRotationAnimation(const std::string& key, const RotationAnimation& rotation,
                                AnimationCompletion completion) {
  auto running = std::make_shared<RunningRotation>();
  running->key = key;
  running->spec = rotation;
  running->completion = std::move(completion);
  Animator::shared().addRotation(*this, std::move(running));
}

void View::removeAnimation(const std::string& key) {
  // Only rotations are stored under keys, so property animations and transitions are left running.
  Animator::shared().removeRotation(*this, key, false);
}

bool View::hasAnimation(const std::string& key) const {
  // Checks rotations only.
  return std::any_of(rotations_.begin(), rotations_.end(), [&](const auto& r) { return r->key == key; });
}

void View::addTransition(const Transition& transition, AnimationCompletion completion) {
  auto running = std::make_shared<RunningTransition>();
  running->spec = transition;
  // The old look is the last frame's rendering at this view's content scale. The old bounds are
  // kept with it, because the bounds may change before the next frame.
  running->before = Compositor::renderLastFrameContent(*this, contentScaleFactor());
  running->beforeBounds = bounds_;
  running->completion = std::move(completion);
  Animator::shared().startTransition(*this, std::move(running));
}

void View::setNeedsComposite() const {
  // Asks the application for a new frame only. It marks nothing on this view, which is why it can
  // be const.
  Application::shared()->setNeedsRedraw();
}

}  // namespace ui
