// The running application: its windows, its delegate, the first responder, input from the host and the
// switch that makes the whole application ignore touches for a while.
//
// There is one Application per process (shared()). A host (the SDL window or the headless test host)
// feeds it input, draws when it asks for a frame and runs the main loop.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/geometry.h"
#include "platform/ui/responder.h"
#include "platform/ui/touch.h"

namespace ui {

class Application;
struct CompositorState;
class TouchTracker;
class View;
class Window;

class ApplicationDelegate {
 public:
  virtual ~ApplicationDelegate();
  virtual void applicationDidFinishLaunching(Application& application);
  virtual void applicationWillTerminate(Application& application);
  virtual void applicationDidReceiveMemoryWarning(Application& application);
};

// What the application needs from the host it runs in.
class Host {
 public:
  virtual ~Host();
  // Something on screen changed: draw a frame soon (once, however often this is called before it).
  virtual void requestRedraw() = 0;
  // Runs the main loop until the application terminates; returns the exit status.
  virtual int run() = 0;
};

// One finger's change as the host reports it, in window coordinates.
struct TouchInput {
  int finger = 0;
  gfx::Point location;
  TouchPhase phase = TouchPhase::Began;
};

class Application : public Responder {
 public:
  static const std::shared_ptr<Application>& shared();
  ~Application() override;

  void setDelegate(std::shared_ptr<ApplicationDelegate> delegate) { delegate_ = std::move(delegate); }
  const std::shared_ptr<ApplicationDelegate>& delegate() const { return delegate_; }

  // The host sets itself here and clears it before it goes away.
  void setHost(Host* host) { host_ = host; }

  // --- windows ---
  std::shared_ptr<Window> keyWindow() const { return keyWindow_.lock(); }
  const std::vector<std::shared_ptr<Window>>& windows() const { return windows_; }
  void addWindow(const std::shared_ptr<Window>& window);
  void setKeyWindow(const std::shared_ptr<Window>& window);

  // --- ignoring interaction: nested begin/end calls; touches that begin meanwhile are dropped ---
  void beginIgnoringInteractionEvents();
  void endIgnoringInteractionEvents();
  bool isIgnoringInteractionEvents() const { return ignoreCount_ > 0; }

  // --- first responder ---
  std::shared_ptr<Responder> firstResponder() const { return firstResponder_.lock(); }
  // Makes the responder first (asking the current one to resign first); false when that refuses.
  bool makeFirstResponder(const std::shared_ptr<Responder>& responder);
  void clearFirstResponder(const Responder* responder);

  // --- life cycle ---
  // Tells the delegate the application has launched.
  void finishLaunching();
  // Launches and runs the host's main loop; returns the exit status.
  int run();
  // The end of the application: the delegate hears applicationWillTerminate (once), then the main loop
  // stops.
  void terminate();
  void receiveMemoryWarning();

  // --- input from the host ---
  void handleTouches(const std::vector<TouchInput>& changes);
  void handleMotion(MotionType motion);  // a whole motion: began, then ended
  void handleText(const std::string& text);
  void handleMarkedText(const std::string& text, int cursor);
  void handleKey(Key key);

  // Cancels the touches that began in the view or its subviews (touchesCancelled goes to their views);
  // their fingers are ignored until lifted. Used when a view leaves the window or a gesture takes over.
  void cancelTouchesInView(View& view);
  void cancelTouch(const TouchPtr& touch);
  TouchSet activeTouches() const;
  // A view (and its subviews) is about to leave its window: its touches end, it stops being first responder.
  void viewWillLeaveWindow(View& view);

  // --- frames ---
  void setNeedsRedraw();
  bool needsRedraw() const { return needsRedraw_; }
  // Runs pending layout in every window and clears the redraw flag: call right before drawing a frame.
  void prepareFrame();

  // Drops windows, delegate, responders, touches and running animations (the host is going away).
  void reset();

  // What the compositor keeps between frames (platform/ui/compositor.h).
  CompositorState& compositor() { return *compositor_; }

 private:
  Application();

  std::shared_ptr<ApplicationDelegate> delegate_;
  Host* host_ = nullptr;
  std::vector<std::shared_ptr<Window>> windows_;
  std::weak_ptr<Window> keyWindow_;
  std::weak_ptr<Responder> firstResponder_;
  int ignoreCount_ = 0;
  bool needsRedraw_ = true;
  bool terminating_ = false;
  std::unique_ptr<TouchTracker> touches_;
  std::unique_ptr<CompositorState> compositor_;
};

}  // namespace ui
