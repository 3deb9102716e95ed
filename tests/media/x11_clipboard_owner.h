// A program stand-in for tests that owns the CLIPBOARD selection and answers requests for it the way desktop
// programs do: TARGETS, the offered types, and the INCR protocol for data larger than one piece.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/media/private_x_server.h"

namespace media_test {

class ClipboardOwner {
 public:
  // Offers each target name's bytes; pieces larger than `pieceSize` go out incrementally. A silent owner
  // takes the selection and never answers.
  ClipboardOwner(const std::string& displayName, std::map<std::string, std::vector<uint8_t>> offers,
                 size_t pieceSize = 1 << 20, bool silent = false)
      : offers_(std::move(offers)), pieceSize_(pieceSize), silent_(silent) {
    // A busy machine may refuse a connection for a moment.
    for (int attempt = 0; attempt < 50 && !display_; ++attempt) {
      display_ = XOpenDisplay(displayName.c_str());
      if (!display_) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!display_) {
      std::fprintf(stderr, "ClipboardOwner: cannot open display %s\n", displayName.c_str());
      return;
    }
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    clipboard_ = XInternAtom(display_, "CLIPBOARD", False);
    targets_ = XInternAtom(display_, "TARGETS", False);
    incr_ = XInternAtom(display_, "INCR", False);
    XSetSelectionOwner(display_, clipboard_, window_, CurrentTime);
    XSync(display_, False);
    thread_ = std::thread([this] { serve(); });
  }
  ~ClipboardOwner() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (display_) XCloseDisplay(display_);
  }
  bool ready() const { return display_ != nullptr; }
  int requestsServed() const { return served_; }

 private:
  struct Transfer {
    Window requestor;
    Atom property, type;
    std::vector<uint8_t> bytes;
    size_t sent = 0;
  };

  void serve() {
    while (!stop_) {
      while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == SelectionRequest && !silent_) answer(event.xselectionrequest);
        if (event.type == PropertyNotify && event.xproperty.state == PropertyDelete)
          sendNextPiece(event.xproperty);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  void answer(const XSelectionRequestEvent& request) {
    XSelectionEvent notify{};
    notify.type = SelectionNotify;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.time = request.time;
    notify.property = None;
    if (request.target == targets_) {
      std::vector<long> atoms = {static_cast<long>(targets_)};
      for (const auto& [name, bytes] : offers_)
        atoms.push_back(static_cast<long>(XInternAtom(display_, name.c_str(), False)));
      XChangeProperty(display_, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(atoms.data()), static_cast<int>(atoms.size()));
      notify.property = request.property;
    } else {
      char* name = XGetAtomName(display_, request.target);
      const auto offer = offers_.find(name ? name : "");
      if (name) XFree(name);
      if (offer != offers_.end()) {
        notify.property = request.property;
        if (offer->second.size() <= pieceSize_) {
          XChangeProperty(display_, request.requestor, request.property, request.target, 8, PropModeReplace,
                          offer->second.data(), static_cast<int>(offer->second.size()));
        } else {
          // Incremental: announce the size, then send a piece each time the reader deletes the property.
          XSelectInput(display_, request.requestor, PropertyChangeMask);
          long size = static_cast<long>(offer->second.size());
          XChangeProperty(display_, request.requestor, request.property, incr_, 32, PropModeReplace,
                          reinterpret_cast<unsigned char*>(&size), 1);
          transfers_.push_back({request.requestor, request.property, request.target, offer->second});
        }
      }
    }
    XSendEvent(display_, request.requestor, False, 0, reinterpret_cast<XEvent*>(&notify));
    XFlush(display_);
    ++served_;
  }

  void sendNextPiece(const XPropertyEvent& deleted) {
    for (auto it = transfers_.begin(); it != transfers_.end(); ++it) {
      if (it->requestor != deleted.window || it->property != deleted.atom) continue;
      const size_t size = std::min(pieceSize_, it->bytes.size() - it->sent);
      XChangeProperty(display_, it->requestor, it->property, it->type, 8, PropModeReplace,
                      it->bytes.data() + it->sent, static_cast<int>(size));
      XFlush(display_);
      it->sent += size;
      // The empty piece after the last one ends the transfer.
      if (size == 0) transfers_.erase(it);
      return;
    }
  }

  Display* display_ = nullptr;
  Window window_ = 0;
  Atom clipboard_ = 0, targets_ = 0, incr_ = 0;
  std::map<std::string, std::vector<uint8_t>> offers_;
  size_t pieceSize_;
  bool silent_;
  std::vector<Transfer> transfers_;
  std::atomic<bool> stop_{false};
  std::atomic<int> served_{0};
  std::thread thread_;
};

}  // namespace media_test
