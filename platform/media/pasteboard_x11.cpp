// Reading an image from the X11 CLIPBOARD selection.
//
// The selection protocol: ask the owner to convert the selection to a target (first TARGETS, the list of
// what it offers; then the image type chosen from it) into a property of our own window, and wait for
// its SelectionNotify. A large reply comes in pieces (the INCR protocol): the owner first stores the type
// INCR, and after we delete that property it stores one piece at a time, each after we deleted the one
// before, ending with an empty piece. Every wait has a deadline, so an owner that never answers only
// makes the read answer "no image".
#include "platform/media/pasteboard.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/run_loop.h"
#include "platform/core/thread.h"

// Last: Xlib defines macros (None, Success, Bool ...) that would clash with names in the headers above.
#include <SDL.h>
#include <X11/Xlib.h>

namespace media {

namespace {

using Clock = std::chrono::steady_clock;

class SelectionReader {
 public:
  SelectionReader(Display* display, double timeoutSeconds) : display_(display), timeout_(timeoutSeconds) {
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    // Property changes tell us when the next piece of an incremental reply has arrived.
    XSelectInput(display_, window_, PropertyChangeMask);
    clipboard_ = XInternAtom(display_, "CLIPBOARD", False);
    targets_ = XInternAtom(display_, "TARGETS", False);
    incr_ = XInternAtom(display_, "INCR", False);
    property_ = XInternAtom(display_, "QUILTORAMA_PASTE", False);
  }
  ~SelectionReader() { XDestroyWindow(display_, window_); }
  SelectionReader(const SelectionReader&) = delete;
  SelectionReader& operator=(const SelectionReader&) = delete;

  std::optional<PasteboardImageData> readImage() {
    if (XGetSelectionOwner(display_, clipboard_) == None) return std::nullopt;
    const auto offered = convert(targets_);
    if (!offered || offered->format != 32) return std::nullopt;
    const std::vector<Atom> atoms = atomsOf(*offered);
    for (const auto& [name, type] : {std::pair{"image/jpeg", PasteboardImageType::JPEG},
                                     std::pair{"image/png", PasteboardImageType::PNG}}) {
      const Atom target = XInternAtom(display_, name, False);
      if (std::find(atoms.begin(), atoms.end(), target) == atoms.end()) continue;
      auto reply = convert(target);
      if (!reply || reply->bytes.empty()) return std::nullopt;
      return PasteboardImageData{type, std::move(reply->bytes)};
    }
    return std::nullopt;
  }

 private:
  struct Reply {
    Atom type = None;
    int format = 8;
    std::vector<uint8_t> bytes;  // items of the format's size (32-bit items as Xlib hands them: longs)
  };

  // Asks for the selection in the target; nothing when the owner refuses, never answers or sends too much.
  std::optional<Reply> convert(Atom target) {
    XDeleteProperty(display_, window_, property_);
    XConvertSelection(display_, clipboard_, target, property_, window_, CurrentTime);
    XFlush(display_);
    XEvent event;
    const bool answered = waitFor(event, [&](const XEvent& e) {
      return e.type == SelectionNotify && e.xselection.requestor == window_ &&
             e.xselection.selection == clipboard_;
    });
    if (!answered) {
      core::log("Pasteboard: the clipboard owner did not answer");
      return std::nullopt;
    }
    if (event.xselection.property == None) return std::nullopt;  // refused
    auto first = takeProperty();
    if (!first) return std::nullopt;
    if (first->type != incr_) return first;
    return readIncrementally();
  }

  std::optional<Reply> readIncrementally() {
    Reply whole;
    for (;;) {
      XEvent event;
      const bool arrived = waitFor(event, [&](const XEvent& e) {
        return e.type == PropertyNotify && e.xproperty.window == window_ && e.xproperty.atom == property_ &&
               e.xproperty.state == PropertyNewValue;
      });
      if (!arrived) {
        core::log("Pasteboard: the clipboard owner stopped sending");
        return std::nullopt;
      }
      auto piece = takeProperty();
      if (!piece) return std::nullopt;
      if (piece->bytes.empty()) return whole;
      whole.type = piece->type;
      whole.format = piece->format;
      if (whole.bytes.size() + piece->bytes.size() > Pasteboard::kMaxImageBytes) {
        core::log("Pasteboard: the copied image is larger than %zu bytes; not read",
                  Pasteboard::kMaxImageBytes);
        return std::nullopt;
      }
      whole.bytes.insert(whole.bytes.end(), piece->bytes.begin(), piece->bytes.end());
    }
  }

  // Reads and deletes our property (the deletion asks an incremental sender for the next piece).
  std::optional<Reply> takeProperty() {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, window_, property_, 0, LONG_MAX / 4, True, AnyPropertyType, &type,
                           &format, &count, &after, &data) != Success) {
      return std::nullopt;
    }
    Reply reply;
    reply.type = type;
    reply.format = format;
    // Xlib hands 32-bit items as longs.
    const size_t itemSize = format == 32 ? sizeof(long) : format == 16 ? sizeof(short) : 1;
    const size_t size = count * itemSize;
    if (size > Pasteboard::kMaxImageBytes) {
      core::log("Pasteboard: the copied image is larger than %zu bytes; not read",
                Pasteboard::kMaxImageBytes);
      if (data) XFree(data);
      return std::nullopt;
    }
    if (data) {
      reply.bytes.assign(data, data + size);
      XFree(data);
    }
    return reply;
  }

  static std::vector<Atom> atomsOf(const Reply& reply) {
    std::vector<Atom> atoms(reply.bytes.size() / sizeof(long));
    for (size_t i = 0; i < atoms.size(); ++i) {
      long value;
      std::memcpy(&value, reply.bytes.data() + i * sizeof(long), sizeof(long));
      atoms[i] = static_cast<Atom>(value);
    }
    return atoms;
  }

  // Takes events until one matches; false when none came before the deadline (counted from now).
  bool waitFor(XEvent& event, const std::function<bool(const XEvent&)>& matches) {
    const auto deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeout_));
    for (;;) {
      while (XPending(display_) > 0) {
        XNextEvent(display_, &event);
        if (matches(event)) return true;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return false;
      pollfd fd{ConnectionNumber(display_), POLLIN, 0};
      poll(&fd, 1, static_cast<int>(std::min<long long>(left.count(), INT_MAX)));
    }
  }

  Display* display_;
  double timeout_;
  Window window_;
  Atom clipboard_, targets_, incr_, property_;
};

std::optional<PasteboardImageData> readClipboardImage(const std::string& displayName, double timeoutSeconds) {
  static std::once_flag threadsReady;
  std::call_once(threadsReady, [] { XInitThreads(); });
  Display* display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
  if (!display) {
    core::log("Pasteboard: no X display to read the clipboard from");
    return std::nullopt;
  }
  std::optional<PasteboardImageData> image;
  {
    SelectionReader reader(display, timeoutSeconds);
    image = reader.readImage();
  }
  XCloseDisplay(display);
  return image;
}

}  // namespace

X11Pasteboard::X11Pasteboard(std::string displayName, double timeoutSeconds)
    : displayName_(std::move(displayName)), timeoutSeconds_(timeoutSeconds) {}

bool X11Pasteboard::displayAvailable() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return false;
  // SDL drawing offscreen means the application has no place on that display.
  if (const char* driver = SDL_GetCurrentVideoDriver()) return std::strcmp(driver, "x11") == 0;
  const char* wanted = std::getenv("SDL_VIDEODRIVER");
  return !wanted || !*wanted || std::strcmp(wanted, "x11") == 0;
}

void X11Pasteboard::readImage(PasteboardImageReply done) {
  core::detachThread("pasteboard", [displayName = displayName_, timeout = timeoutSeconds_,
                                    done = std::move(done)]() mutable {
    auto image = readClipboardImage(displayName, timeout);
    core::RunLoop::main().post(
        [done = std::move(done), image = std::move(image)]() mutable { done(std::move(image)); });
  });
}

}  // namespace media
