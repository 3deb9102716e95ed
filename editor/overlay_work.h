// Long work (rendering the collage, writing a gallery entry) run on a worker while the main thread keeps
// drawing the window with the busy overlay on it.
//
// The caller waits for the result, as the share screen expects, but the main thread does not block: it
// runs its loop until the worker is done, so the overlay animates and the window is redrawn. Touches are
// kept from the screen meanwhile (the overlay's superview takes none), and a second long job asked for
// while one runs is refused. The overlay is shown and hidden on the main thread only, before and after the
// wait, so it can never stay up once the work has ended. Main thread only.
#pragma once

#include <functional>
#include <memory>

namespace quilt {

class MBProgressHUD;

// Runs `work` on a new thread and returns when it has ended; false (work not run) while another job runs.
// A null overlay shows nothing.
bool runShowingOverlay(const std::shared_ptr<MBProgressHUD>& overlay, const std::function<void()>& work);

}  // namespace quilt
