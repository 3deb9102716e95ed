#include "shell/program_screens.h"

namespace quilt {

namespace {

// The editor and the gallery are made here as they join the program; until then the home screen is told
// there is none and its buttons for them open nothing.
class ProgramScreens : public HomeScreenFactory {
 public:
  std::shared_ptr<ui::ViewController> makeEditor(const EditorOpening&,
                                                 const std::shared_ptr<EditorControllerDelegate>&) override {
    return nullptr;
  }
  std::shared_ptr<ui::ViewController> makeAlbum(const std::shared_ptr<AlbumControllerDelegate>&) override {
    return nullptr;
  }
};

}  // namespace

std::shared_ptr<HomeScreenFactory> makeProgramScreens() {
  return std::make_shared<ProgramScreens>();
}

}  // namespace quilt
