/*
 * Holds the one application per process and routes host input: touches go to the touch tracker
 * with the key window, motion goes to the key window, and text and keys go to the first responder.
 * It keeps the window list and a nested count of requests to ignore interaction, and passes redraw
 * requests to the host only from the main thread. run tells the delegate of launch and hands
 * control to the host's loop, and terminate tells the delegate once and quits the main loop. reset
 * clears animations, touches, windows and responders so a new host starts fresh.
 */
#include "platform/ui/application.h"

#include <algorithm>
#include <atomic>

#include "platform/core/log.h"
#include "platform/core/run_loop.h"
#include "platform/ui/animator.h"
#include "platform/ui/compositor.h"
#include "platform/ui/touch_tracker.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace ui {

ApplicationDelegate::~ApplicationDelegate() = default;
void ApplicationDelegate::applicationDidFinishLaunching(Application&) {}
void ApplicationDelegate::applicationWillTerminate(Application&) {}
void ApplicationDelegate::applicationDidReceiveMemoryWarning(Application&) {}

Host::~Host() = default;

Application::Application()
    : touches_(std::make_unique<TouchTracker>()), compositor_(std::make_unique<CompositorState>()) {}

Application::~Application() = default;

const std::shared_ptr<Application>& Application::shared() {
  // The constructor is private, so make_shared cannot reach it; plain new is used instead.
  static const std::shared_ptr<Application> application(new Application());
  return application;
}

void Application::addWindow(const std::shared_ptr<Window>& window) {
  // Adding a window twice keeps one entry but still asks for a frame.
  if (std::find(windows_.begin(), windows_.end(), window) == windows_.end()) windows_.push_back(window);
  setNeedsRedraw();
}

void Application::setKeyWindow(const std::shared_ptr<Window>& window) {
  keyWindow_ = window;
}

void Application::beginIgnoringInteractionEvents() {
  ++ignoreCount_;
}

void Application::endIgnoringInteractionEvents() {
  // An unmatched end is logged and the count stays at zero instead of going negative.
  if (ignoreCount_ == 0) {
    core::log("endIgnoringInteractionEvents without a matching begin: ignored");
    return;
  }
  --ignoreCount_;
}

bool Application::makeFirstResponder(const std::shared_ptr<Responder>& responder) {
  auto current = firstResponder();
  if (current == responder) return true;
  if (current) {
    if (!current->canResignFirstResponder()) return false;
    // Cleared before resignFirstResponder runs, so during that call the application no longer
    // reports the old responder as first.
    firstResponder_.reset();
    current->resignFirstResponder();
  }
  firstResponder_ = responder;
  return true;
}

void Application::clearFirstResponder(const Responder* responder) {
  // Only the current first responder is cleared; a call from any other responder does nothing.
  if (firstResponder().get() == responder) firstResponder_.reset();
}

void Application::finishLaunching() {
  if (delegate_) delegate_->applicationDidFinishLaunching(*this);
}

int Application::run() {
  // Without a host the exit status is 1 and the delegate never hears of launch.
  if (!host_) {
    core::log("Application::run without a host");
    return 1;
  }
  finishLaunching();
  return host_->run();
}

void Application::terminate() {
  if (terminating_) return;  // the delegate hears it once, however many ways the end was asked for
  terminating_ = true;
  if (delegate_) delegate_->applicationWillTerminate(*this);
  core::RunLoop::main().quit();
}

void Application::receiveMemoryWarning() {
  core::log("Received memory warning");
  if (delegate_) delegate_->applicationDidReceiveMemoryWarning(*this);
}

void Application::handleTouches(const std::vector<TouchInput>& changes) {
  touches_->handle(changes, core::RunLoop::main().now(), keyWindow(), isIgnoringInteractionEvents());
}

void Application::handleMotion(MotionType motion) {
  auto window = keyWindow();
  if (!window) return;
  // Each motion goes out as two events, Began then Ended, each stamped with the clock.
  for (TouchPhase phase : {TouchPhase::Began, TouchPhase::Ended}) {
    Event event(EventType::Motion, core::RunLoop::main().now());
    event.setSubtype(motion);
    event.setMotionPhase(phase);
    window->sendEvent(event);
  }
}

void Application::handleText(const std::string& text) {
  if (auto responder = firstResponder()) responder->insertText(text);
}

void Application::handleMarkedText(const std::string& text, int cursor) {
  if (auto responder = firstResponder()) responder->setMarkedText(text, cursor);
}

void Application::handleKey(Key key) {
  auto responder = firstResponder();
  if (!responder) return;
  // Backspace becomes deleteBackward; every other key goes to keyPressed.
  if (key == Key::Backspace)
    responder->deleteBackward();
  else
    responder->keyPressed(key);
}

void Application::cancelTouchesInView(View& view) {
  touches_->cancelTouchesInView(view, core::RunLoop::main().now());
}

void Application::cancelTouch(const TouchPtr& touch) {
  touches_->cancelTouch(touch, core::RunLoop::main().now());
}

TouchSet Application::activeTouches() const {
  return touches_->activeTouches();
}

void Application::viewWillLeaveWindow(View& view) {
  cancelTouchesInView(view);
  // The compositor keeps the view for one more frame, so transitions can still turn from its look.
  Compositor::viewLeftWindow(view);
  // Only a View can be inside the leaving subtree; any other kind of responder stays first.
  if (auto responder = std::dynamic_pointer_cast<View>(firstResponder())) {
    if (responder->isDescendantOfView(&view)) responder->resignFirstResponder();
  }
}

void Application::setNeedsRedraw() {
  if (!core::RunLoop::main().isMainThread()) {
    // Views belong to the main thread; a change from elsewhere races with drawing. Say so once, loudly.
    static std::atomic<bool> told{false};
    // The exchange makes the warning appear once per process; later off-thread calls are dropped
    // silently.
    if (!told.exchange(true))
      core::log("a view was changed off the main thread; post UI work to the main loop");
    return;
  }
  // renderScreenIfNeeded draws only while this flag is set, and prepareFrame clears it.
  needsRedraw_ = true;
  if (host_) host_->requestRedraw();
}

void Application::prepareFrame() {
  // Iterates over a copy, so layout that adds windows does not invalidate the loop.
  for (const auto& window : std::vector<std::shared_ptr<Window>>(windows_)) window->layoutIfNeeded();
  needsRedraw_ = false;
}

void Application::reset() {
  // The animator is reset first, so its queued reports and timed calls cannot touch the state
  // cleared below.
  Animator::shared().reset();
  touches_->clear();
  windows_.clear();
  keyWindow_.reset();
  firstResponder_.reset();
  delegate_.reset();
  ignoreCount_ = 0;
  // Set so the next host draws a first frame; terminating_ is cleared so terminate works again.
  needsRedraw_ = true;
  terminating_ = false;
}

}  // namespace ui
