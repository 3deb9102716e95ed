// A service's call that must not hold the main thread (a login, a token check, a list fetch) runs here on
// a worker under the view's busy overlay, and its result comes back on the main loop:
//
//   runUnderOverlay<std::vector<std::string>>(
//       view, kLoadingLabelKey, [values] { return fetchCategories(values); },
//       [weak](std::vector<std::string> rows) { if (auto v = weak.lock()) v->getCategories(rows); });
//
// The work takes copies of the form's values, never the views. What it shows from the worker (labels,
// marks with ShareView::selectIndicator, alerts with ShareView::postAlert) reaches the screen in the order
// sent, before `then` runs; a result mark holds the worker its two seconds, after which the work may go
// on. The overlay hides at once when the work has ended; the panel sleeps until then.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/core/run_loop.h"
#include "share/form/share_view.h"

namespace quilt {

// The overlay's label while a list or a login is fetched.
inline constexpr const char* kLoadingLabelKey = "Loading...";

template <class T>
void runUnderOverlay(const std::shared_ptr<ShareView>& view, const std::string& labelKey,
                     std::function<T()> work, std::function<void(T)> then) {
  view->runOnOverlay(labelKey, true, [work = std::move(work), then = std::move(then)] {
    T result = work();
    core::RunLoop::main().post([then, result = std::move(result)]() mutable { then(std::move(result)); });
  });
}

}  // namespace quilt
