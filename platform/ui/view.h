// A rectangular area of the screen: drawing, layout, touches and the layer look of one node of the tree.
//
// Geometry follows the phone: a view has bounds (its own coordinate space), a centre in its superview's
// space and a transform (rotation and scale about the centre); the frame is derived from those. Changes
// made inside an animation (see animations.h) take effect in the model at once while the compositor
// shows the presentation value moving towards them; hit testing and conversions use the model.
//
// Views are owned by their superview through std::shared_ptr and must be created with std::make_shared.
// A view that draws itself overrides draw(); its drawing is kept as a backing image until
// setNeedsDisplay() is called (or its size changes and its content mode is Redraw).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/graphics/context.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/image.h"
#include "platform/graphics/path.h"
#include "platform/ui/animation_types.h"
#include "platform/ui/content_mode.h"
#include "platform/ui/responder.h"

namespace ui {

class Window;
class ViewController;
struct DrawnState;
struct PropertyAnimation;
struct RunningRotation;
struct RunningTransition;

enum AutoresizingMask : unsigned {
  AutoresizingNone = 0,
  FlexibleLeftMargin = 1,
  FlexibleWidth = 2,
  FlexibleRightMargin = 4,
  FlexibleTopMargin = 8,
  FlexibleHeight = 16,
  FlexibleBottomMargin = 32,
};

enum class AnimatedProperty { Center, Bounds, Transform, Alpha };

class View : public Responder {
 public:
  explicit View(const gfx::Rect& frame = {});
  ~View() override;
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  std::shared_ptr<View> sharedView() { return std::static_pointer_cast<View>(shared_from_this()); }

  // --- geometry (model values) ---
  gfx::Rect frame() const;
  void setFrame(const gfx::Rect& frame);
  const gfx::Rect& bounds() const { return bounds_; }
  void setBounds(const gfx::Rect& bounds);
  gfx::Point center() const { return center_; }
  void setCenter(gfx::Point center);
  const gfx::AffineTransform& transform() const { return transform_; }
  void setTransform(const gfx::AffineTransform& transform);
  double alpha() const { return alpha_; }
  void setAlpha(double alpha);
  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden);

  // What the screen shows now (the model value when nothing animates).
  gfx::Point presentationCenter() const;
  gfx::Rect presentationBounds() const;
  gfx::AffineTransform presentationTransform() const;  // includes a running repeated rotation
  double presentationAlpha() const;
  gfx::Rect presentationFrame() const;

  // --- appearance ---
  bool clipsToBounds() const { return clipsToBounds_; }
  void setClipsToBounds(bool clips);
  const gfx::Color& backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(const gfx::Color& color);
  ContentMode contentMode() const { return contentMode_; }
  void setContentMode(ContentMode mode);
  double contentScaleFactor() const;  // pixels per point of the backing image; the screen's scale unless set
  void setContentScaleFactor(double scale);
  // An image shown as the view's content, placed by the content mode (instead of or under draw()).
  const gfx::ImagePtr& contents() const { return contents_; }
  void setContents(gfx::ImagePtr image);

  // --- layer look ---
  double cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(double radius);
  double borderWidth() const { return borderWidth_; }
  void setBorderWidth(double width);
  const gfx::Color& borderColor() const { return borderColor_; }
  void setBorderColor(const gfx::Color& color);
  const gfx::Color& shadowColor() const { return shadowColor_; }
  void setShadowColor(const gfx::Color& color);
  gfx::Size shadowOffset() const { return shadowOffset_; }
  void setShadowOffset(gfx::Size offset);
  double shadowOpacity() const { return shadowOpacity_; }
  void setShadowOpacity(double opacity);
  double shadowRadius() const { return shadowRadius_; }
  void setShadowRadius(double radius);
  // The shape that casts the shadow, in bounds coordinates; without one the drawn content casts it.
  const std::optional<gfx::Path>& shadowPath() const { return shadowPath_; }
  void setShadowPath(std::optional<gfx::Path> path);
  // Only what lies inside this shape (bounds coordinates) is shown, the shadow included.
  const std::optional<gfx::Path>& maskPath() const { return maskPath_; }
  void setMaskPath(std::optional<gfx::Path> path);

  // --- identity and interaction ---
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  // This view when its tag matches, else the first match in a depth-first search of the subviews.
  std::shared_ptr<View> viewWithTag(int tag);
  bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
  void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
  bool isMultipleTouchEnabled() const { return multipleTouchEnabled_; }
  void setMultipleTouchEnabled(bool enabled) { multipleTouchEnabled_ = enabled; }

  // --- hierarchy ---
  std::shared_ptr<View> superview() const { return superview_.lock(); }
  const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
  std::shared_ptr<Window> window() const;
  void addSubview(const std::shared_ptr<View>& view);
  void insertSubview(const std::shared_ptr<View>& view, size_t index);
  void insertSubviewAbove(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling);
  void insertSubviewBelow(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling);
  void removeFromSuperview();
  void bringSubviewToFront(const std::shared_ptr<View>& view);
  void sendSubviewToBack(const std::shared_ptr<View>& view);
  bool isDescendantOfView(const View* view) const;

  // Hooks for subclasses, called around hierarchy changes.
  virtual void willMoveToSuperview(const std::shared_ptr<View>& newSuperview);
  virtual void didMoveToSuperview();
  virtual void willMoveToWindow(const std::shared_ptr<Window>& newWindow);
  virtual void didMoveToWindow();
  virtual void didAddSubview(const std::shared_ptr<View>& subview);
  virtual void willRemoveSubview(const std::shared_ptr<View>& subview);

  // --- drawing ---
  // Draws the view's own content in bounds coordinates. The default draws nothing; overrides must not
  // call it.
  virtual void draw(gfx::Context& context, const gfx::Rect& rect);
  void setNeedsDisplay();
  void setNeedsDisplayInRect(const gfx::Rect& rect);  // redraws the whole view
  bool needsDisplay() const { return needsDisplay_; }

  // --- layout ---
  virtual void layoutSubviews();
  void setNeedsLayout();
  void layoutIfNeeded();  // runs pending layout of this view and its subviews, top down
  unsigned autoresizingMask() const { return autoresizingMask_; }
  void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
  bool autoresizesSubviews() const { return autoresizesSubviews_; }
  void setAutoresizesSubviews(bool on) { autoresizesSubviews_ = on; }

  // --- coordinates (model geometry); a null view means the window (or the topmost ancestor) ---
  gfx::Point convertPointToView(gfx::Point point, const View* view) const;
  gfx::Point convertPointFromView(gfx::Point point, const View* view) const;
  gfx::Rect convertRectToView(const gfx::Rect& rect, const View* view) const;
  gfx::Rect convertRectFromView(const gfx::Rect& rect, const View* view) const;
  // Maps this view's bounds coordinates into its superview's bounds coordinates.
  gfx::AffineTransform transformToSuperview() const;
  gfx::AffineTransform presentationTransformToSuperview() const;

  // --- touches ---
  // The deepest visible, touchable view containing the point (bounds coordinates), or null.
  virtual std::shared_ptr<View> hitTest(gfx::Point point, const Event* event);
  virtual bool pointInside(gfx::Point point, const Event* event) const;

  // --- responder chain ---
  std::shared_ptr<Responder> nextResponder() const override;
  // The controller whose root view this is, if any.
  std::shared_ptr<ViewController> viewController() const { return viewController_.lock(); }
  // The nearest controller up the responder chain (this view's, or an ancestor's).
  std::shared_ptr<ViewController> enclosingViewController() const;

  // --- animation helpers ---
  bool hasAnimations() const;
  // Stops every running animation of this view; their groups report not finished.
  void removeAllAnimations();
  // A repeating rotation under a key; adding another under the same key replaces it.
  void addRotationAnimation(const std::string& key, const RotationAnimation& rotation,
                            AnimationCompletion completion = nullptr);
  void removeAnimation(const std::string& key);
  bool hasAnimation(const std::string& key) const;
  // Starts a transition of this view's whole look, from what the last frame showed of it to what it
  // shows now and from here on: content swapped in this turn of the loop, before or after this call,
  // is the new look. The completion gets whether it ran to its end.
  void addTransition(const Transition& transition, AnimationCompletion completion = nullptr);
  bool isInTransition() const { return transition_ != nullptr; }

  // Marks the screen for a new frame (the view tree or a presentation value changed).
  void setNeedsComposite() const;

 protected:
  // Subclasses that lay out by hand can stop the autoresizing of one subview.
  virtual void resizeWithOldSuperviewSize(gfx::Size oldSize);
  // For a view type that only shows its contents image (its draw() is View's own): the compositor then
  // never makes a bitmap of the view's size to find out that it draws nothing, which the first view of a
  // type costs otherwise (several ms for a large view, most of it the system handing out fresh memory).
  void setShowsContentsOnly() { showsContentsOnly_ = true; }

 private:
  friend class CompositorAccess;
  friend class Animator;
  friend class ViewController;
  friend class Window;

  void removeSubviewAt(size_t index);
  void attach(const std::shared_ptr<View>& view, size_t index);
  void setWindowRecursive(const std::shared_ptr<Window>& window);
  void boundsSizeChanged(gfx::Size oldSize);
  const PropertyAnimation* animationFor(AnimatedProperty property) const;
  void interruptAnimationsInTree();

  gfx::Rect bounds_;
  gfx::Point center_;
  gfx::AffineTransform transform_;
  double alpha_ = 1;
  bool hidden_ = false;
  bool clipsToBounds_ = false;
  gfx::Color backgroundColor_ = gfx::Color::clear();
  ContentMode contentMode_ = ContentMode::ScaleToFill;
  double contentScale_ = 0;  // 0: the screen's scale
  gfx::ImagePtr contents_;

  double cornerRadius_ = 0;
  double borderWidth_ = 0;
  gfx::Color borderColor_ = gfx::Color::black();
  gfx::Color shadowColor_ = gfx::Color::black();
  gfx::Size shadowOffset_{0, -3};
  double shadowOpacity_ = 0;
  double shadowRadius_ = 3;
  std::optional<gfx::Path> shadowPath_;
  std::optional<gfx::Path> maskPath_;

  int tag_ = 0;
  bool userInteractionEnabled_ = true;
  bool multipleTouchEnabled_ = false;
  unsigned autoresizingMask_ = AutoresizingNone;
  bool autoresizesSubviews_ = true;

  std::weak_ptr<View> superview_;
  std::vector<std::shared_ptr<View>> subviews_;
  std::weak_ptr<Window> window_;
  std::weak_ptr<ViewController> viewController_;

  // Drawing cache: the backing image of draw(), and whether draw() turned out to draw nothing.
  bool needsDisplay_ = true;
  bool needsLayout_ = true;
  enum class Draws { Unknown, Yes, No } draws_ = Draws::Unknown;
  bool showsContentsOnly_ = false;
  bool baseDrawCalled_ = false;
  gfx::ImagePtr backing_;
  gfx::Size backingSize_;

  std::vector<std::shared_ptr<PropertyAnimation>> animations_;
  std::vector<std::shared_ptr<RunningRotation>> rotations_;
  std::shared_ptr<RunningTransition> transition_;
  std::shared_ptr<const DrawnState> drawn_;  // as the last screen frame showed it
};

}  // namespace ui
