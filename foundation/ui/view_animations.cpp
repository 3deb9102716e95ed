/*
 * Wraps ui::animate in three option sets: entrances ease out, exits ease in, and the pop-in's
 * settling stages run linearly. Every set begins from the current state, so a new animation takes
 * over from one in progress. Entrances place the view at its start transform or alpha outside the
 * block and then animate to identity. Exits only animate away and leave the final transform or
 * alpha in place. A null view returns at once, and its completion is never called.
 */
#include "foundation/ui/view_animations.h"

#include "foundation/ui/rect_arithmetic.h"
#include "platform/ui/animations.h"

namespace quilt {

using gfx::AffineTransform;

namespace {

const ui::AnimationOptions kEntrance =
    ui::AnimationOptionCurveEaseOut | ui::AnimationOptionBeginFromCurrentState;
const ui::AnimationOptions kExit = ui::AnimationOptionCurveEaseIn | ui::AnimationOptionBeginFromCurrentState;
const ui::AnimationOptions kSettle =
    ui::AnimationOptionCurveLinear | ui::AnimationOptionBeginFromCurrentState;

void run(double duration, ui::AnimationOptions options, const std::function<void()>& changes,
         ui::AnimationCompletion completion) {
  ui::animate(duration, 0, options, changes, std::move(completion));
}

// The view starts shifted by (dx, dy) and slides back to the identity transform; only the
// transform changes, and the frame itself never moves.
void slideIn(const ViewPtr& view, double dx, double dy, double duration, ui::AnimationCompletion completion) {
  if (!view) return;
  view->setTransform(AffineTransform::translation(dx, dy));
  run(
      duration, kEntrance, [&] { view->setTransform(AffineTransform::identity()); }, std::move(completion));
}

}  // namespace

void animatePopIn(const ViewPtr& view, double x, double y, bool fade, double duration,
                  ui::AnimationCompletion completion) {
  if (!view) return;
  view->setTransform(scaleAboutPoint(0.01, 0.01, x, y));
  if (fade) view->setAlpha(0);
  // With duration 0.6, growing takes 0.4, shrinking to 0.9 takes 0.3 and settling at 1 takes 0.3,
  // so the whole pop-in lasts 1.0.
  run(
      duration / 1.5, kEntrance,
      [&] {
        view->setTransform(scaleAboutPoint(1.1, 1.1, x, y));
        if (fade) view->setAlpha(1);
      },
      [view, x, y, duration, completion = std::move(completion)](bool) mutable {
        run(
            duration * 0.5, kSettle, [&] { view->setTransform(scaleAboutPoint(0.9, 0.9, x, y)); },
            [view, duration, completion = std::move(completion)](bool) mutable {
              run(
                  duration * 0.5, kSettle, [&] { view->setTransform(AffineTransform::identity()); },
                  std::move(completion));
            });
      });
}

void animateZoomIn(const ViewPtr& view, double x, double y, bool fade, double duration,
                   ui::AnimationCompletion completion) {
  if (!view) return;
  // There is no overshoot here: a single eased stage takes the view from a tenth of its size to
  // full size about the same point.
  view->setTransform(scaleAboutPoint(0.1, 0.1, x, y));
  if (fade) view->setAlpha(0);
  run(
      duration, kEntrance,
      [&] {
        view->setTransform(scaleAboutPoint(1, 1, x, y));
        if (fade) view->setAlpha(1);
      },
      std::move(completion));
}

void animateZoomOut(const ViewPtr& view, double x, double y, bool fade, double duration,
                    ui::AnimationCompletion completion) {
  if (!view) return;
  run(
      duration, kExit,
      [&] {
        view->setTransform(scaleAboutPoint(0.1, 0.1, x, y));
        if (fade) view->setAlpha(0);
      },
      std::move(completion));
}

void animateFadeIn(const ViewPtr& view, double duration, ui::AnimationCompletion completion) {
  if (!view) return;
  // Alpha is set to zero first, so a view that is already visible blinks out and then fades back
  // in.
  view->setAlpha(0);
  run(
      duration, kEntrance, [&] { view->setAlpha(1); }, std::move(completion));
}

void animateFadeOut(const ViewPtr& view, double duration, ui::AnimationCompletion completion) {
  if (!view) return;
  run(
      duration, kExit, [&] { view->setAlpha(0); }, std::move(completion));
}

void animateSlideInFromRight(const ViewPtr& view, double duration, ui::AnimationCompletion completion) {
  if (view) slideIn(view, view->frame().size.width, 0, duration, std::move(completion));
}

void animateSlideOutToRight(const ViewPtr& view, double duration, ui::AnimationCompletion completion) {
  if (!view) return;
  run(
      duration, kExit, [&] { view->setTransform(AffineTransform::translation(view->frame().size.width, 0)); },
      std::move(completion));
}

void animateSlideInFromLeft(const ViewPtr& view, double duration, ui::AnimationCompletion completion) {
  // maxX is the frame's right edge, so a frame at x 20 with width 300 starts shifted by -320, with
  // its right edge at the superview's x 0.
  if (view) slideIn(view, -view->frame().maxX(), 0, duration, std::move(completion));
}

void animateSlideOutToLeft(const ViewPtr& view, double duration, ui::AnimationCompletion completion) {
  if (!view) return;
  run(
      duration, kExit, [&] { view->setTransform(AffineTransform::translation(-view->frame().maxX(), 0)); },
      std::move(completion));
}

void animateSlideInFromBottom(const ViewPtr& view, double duration, ui::AnimationCompletion completion) {
  // A frame at y 100 with height 200 starts shifted 300 down, so its top begins at 400, below its
  // old bottom.
  if (view) slideIn(view, 0, view->frame().maxY(), duration, std::move(completion));
}

void animateSlideOutToBottom(const ViewPtr& view, double duration, ui::AnimationCompletion completion) {
  if (!view) return;
  run(
      duration, kExit, [&] { view->setTransform(AffineTransform::translation(0, view->frame().maxY())); },
      std::move(completion));
}

void animateSlideInFromOffset(const ViewPtr& view, double duration, double offset,
                              ui::AnimationCompletion completion) {
  // There is no null check here because slideIn does it.
  slideIn(view, 0, offset, duration, std::move(completion));
}

void animateSlideOutByOffset(const ViewPtr& view, double duration, double offset,
                             ui::AnimationCompletion completion) {
  if (!view) return;
  run(
      duration, kExit, [&] { view->setTransform(AffineTransform::translation(0, offset)); },
      std::move(completion));
}

}  // namespace quilt
