// The program's own screens for the home screen: the editor it makes is set up for the opening asked for.
#include <gtest/gtest.h>

#include "editor/editor_controller.h"
#include "shell/program_screens.h"

namespace quilt {
namespace {

// Ignores both requests from the editor, so these tests check only that each editor keeps the very
// delegate pointer it was handed.
class SilentHome : public EditorControllerDelegate {
 public:
  void editorControllerWantClose() override {}
  void editorControllerWantGoToGallery() override {}
};

TEST(ProgramScreensTest, TheEditorOpensAsTheHomeScreenAsks) {
  auto screens = makeProgramScreens();
  auto home = std::make_shared<SilentHome>();

  // A new Wide work with the flag true must come back as a Wide editor with the direct camera on
  // and nothing to load.
  auto fresh = std::dynamic_pointer_cast<EditorController>(
      screens->makeEditor(EditorOpening::newWork(PhotoType::Wide, true), home));
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->photoType(), PhotoType::Wide);
  EXPECT_TRUE(fresh->directCamera());
  EXPECT_FALSE(fresh->loadsData());
  EXPECT_EQ(fresh->delegate(), home);

  // A stored work passes its path and stage 2 through unchanged; such an editor loads data and
  // never starts on the direct camera.
  auto stored = std::dynamic_pointer_cast<EditorController>(
      screens->makeEditor(EditorOpening::storedWork("/works/current/save.dat", 2), home));
  ASSERT_TRUE(stored);
  EXPECT_TRUE(stored->loadsData());
  EXPECT_EQ(stored->loadPath(), "/works/current/save.dat");
  EXPECT_EQ(stored->loadStage(), 2);
  EXPECT_FALSE(stored->directCamera());
}

TEST(ProgramScreensTest, TheEditorsGetTheExportPanelMainGives) {
  int made = 0;
  // The maker only counts its calls and returns an empty panel, so the count shows whether the
  // editor calls this exact maker.
  auto screens = makeProgramScreens([&made](const gfx::Rect&, const ExportFiles&, auto) {
    ++made;
    return std::shared_ptr<ExportPanel>();
  });
  auto editor = std::dynamic_pointer_cast<EditorController>(
      screens->makeEditor(EditorOpening::newWork(PhotoType::Wide, false), std::make_shared<SilentHome>()));
  ASSERT_TRUE(editor);
  ASSERT_TRUE(editor->exportPanelMaker());
  // One call with empty arguments has to reach the counter once, and no other call may.
  editor->exportPanelMaker()({}, {}, nullptr);
  EXPECT_EQ(made, 1);
}

}  // namespace
}  // namespace quilt
