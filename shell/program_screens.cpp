#include "shell/program_screens.h"

#include "editor/editor_controller.h"
#include "shell/album_controller.h"
#include "shell/property_view.h"

namespace quilt {

namespace {

// Tells the editor what changed once the user closes the settings it opened.
class EditorSettingsListener : public PropertyViewDelegate {
 public:
  explicit EditorSettingsListener(std::function<void(const EditorSettingsChanges&)> didEnd)
      : didEnd_(std::move(didEnd)) {}
  void propertyViewDidEnd(PropertyView& view) override {
    EditorSettingsChanges changes;
    changes.backgroundColor = view.isBackgroundColorChanged();
    changes.frameBorderColor = view.isFrameBorderColorChanged();
    changes.toHighQuality = view.isChangedToHighQuality();
    changes.enableZoom = view.isEnableZoomChanged();
    if (didEnd_) didEnd_(changes);
  }

 private:
  std::function<void(const EditorSettingsChanges&)> didEnd_;
};

// The settings as a screen of their own; the screen keeps its listener while it lives.
class EditorSettingsHolder : public ui::ViewController {
 public:
  std::shared_ptr<EditorSettingsListener> listener;
};

std::shared_ptr<ui::ViewController> makeEditorSettings(
    const gfx::Rect& frame, std::function<void(const EditorSettingsChanges&)> didEnd) {
  auto holder = std::make_shared<EditorSettingsHolder>();
  holder->listener = std::make_shared<EditorSettingsListener>(std::move(didEnd));
  auto settings = PropertyView::create(frame);
  settings->setDelegate(holder->listener);
  holder->setView(settings);
  return holder;
}

// What the editors get besides their opening.
struct EditorParts {
  ExportPanelMaker exportPanelMaker;
  std::shared_ptr<const PhotoSourceRegistry> photoSources;
  std::shared_ptr<const ShareServiceRegistry> shareServices;
  CameraProvider camera;
};

// The editor and the gallery, as main() gives them to the home screen.
class ProgramScreens : public HomeScreenFactory {
 public:
  explicit ProgramScreens(EditorParts parts) : parts_(std::move(parts)) {}

  std::shared_ptr<ui::ViewController> makeEditor(
      const EditorOpening& opening, const std::shared_ptr<EditorControllerDelegate>& delegate) override {
    auto editor = EditorController::create();
    editor->setDelegate(delegate);
    editor->setSettingsScreenMaker(makeEditorSettings);
    editor->setExportPanelMaker(parts_.exportPanelMaker);
    editor->setPhotoSources(parts_.photoSources);
    editor->setShareServices(parts_.shareServices);
    editor->setCamera(parts_.camera);
    if (opening.loadPath) {
      editor->setLoadFromFileToStage(*opening.loadPath, opening.loadStage);
    } else {
      editor->setPhotoType(opening.photoType);
      editor->setDirectCamera(opening.directCamera);
    }
    return editor;
  }
  std::shared_ptr<ui::ViewController> makeAlbum(
      const std::shared_ptr<AlbumControllerDelegate>& delegate) override {
    auto album = std::make_shared<AlbumController>();
    album->setDelegate(delegate);
    return album;
  }

 private:
  EditorParts parts_;
};

}  // namespace

std::shared_ptr<HomeScreenFactory> makeProgramScreens(ExportPanelMaker exportPanelMaker) {
  return std::make_shared<ProgramScreens>(
      EditorParts{std::move(exportPanelMaker), nullptr, nullptr, nullptr});
}

std::shared_ptr<HomeScreenFactory> makeProgramScreens(ExportPanelMaker exportPanelMaker,
                                                      const ProgramServices& services) {
  return std::make_shared<ProgramScreens>(EditorParts{std::move(exportPanelMaker), services.photoSources(),
                                                      services.shareServices(), services.camera()});
}

}  // namespace quilt
