// What the shell tests share: a scratch home and the built bundle (set up before any test runs), clearing
// the settings and the Documents folder between tests, taps on views and alert buttons, and a recording
// stand-in for the editor and the gallery.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/editor_controller_delegate.h"
#include "platform/core/user_defaults.h"
#include "platform/host/headless/headless_host.h"
#include "platform/net/browser_opener.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"
#include "shell/album_controller_delegate.h"
#include "shell/home_screen_factory.h"

namespace shell_test {

// The scratch folder holding home/, config/.
const std::string& scratchRoot();
// The screen height the scratch device profile gives: 480, or 568 when the run asked for the tall phone
// (QUILT_TEST_SCREEN_HEIGHT=568).
int screenHeight();

// Removes every setting the application writes and empties the application's home.
void resetApplicationData();
// The settings as a new start would read them from disk.
core::Dictionary settingsOnDisk();

// Taps the middle of a view on screen.
void tapView(host::HeadlessHost& host, const std::shared_ptr<ui::View>& view);
// The alert on screen, if any; null when none shows.
std::shared_ptr<ui::AlertView> visibleAlert();
// Lets the alert finish coming in, taps its button of that index and lets it go.
void answerAlert(host::HeadlessHost& host, int buttonIndex);
// Every view of that type under the root, depth first.
template <typename T>
void collectViews(const std::shared_ptr<ui::View>& root, std::vector<std::shared_ptr<T>>& found) {
  if (auto view = std::dynamic_pointer_cast<T>(root)) found.push_back(view);
  for (const auto& subview : root->subviews()) collectViews(subview, found);
}
template <typename T>
std::shared_ptr<T> findView(const std::shared_ptr<ui::View>& root) {
  std::vector<std::shared_ptr<T>> found;
  collectViews(root, found);
  return found.empty() ? nullptr : found.front();
}

// Records what the home screen asks to open and answers with plain screens.
class RecordingScreens : public quilt::HomeScreenFactory {
 public:
  std::shared_ptr<ui::ViewController> makeEditor(
      const quilt::EditorOpening& opening,
      const std::shared_ptr<quilt::EditorControllerDelegate>& delegate) override {
    editors.push_back(opening);
    editorDelegate = delegate;
    lastEditor = std::make_shared<ui::ViewController>();
    return lastEditor;
  }
  std::shared_ptr<ui::ViewController> makeAlbum(
      const std::shared_ptr<quilt::AlbumControllerDelegate>& delegate) override {
    ++albums;
    albumDelegate = delegate;
    lastAlbum = std::make_shared<ui::ViewController>();
    return lastAlbum;
  }

  std::vector<quilt::EditorOpening> editors;
  int albums = 0;
  std::weak_ptr<quilt::EditorControllerDelegate> editorDelegate;
  std::weak_ptr<quilt::AlbumControllerDelegate> albumDelegate;
  std::shared_ptr<ui::ViewController> lastEditor, lastAlbum;
};

class RecordingBrowser : public net::BrowserOpener {
 public:
  bool openURL(const std::string& url) override {
    opened.push_back(url);
    return available;
  }
  std::vector<std::string> opened;
  bool available = true;
};

}  // namespace shell_test
