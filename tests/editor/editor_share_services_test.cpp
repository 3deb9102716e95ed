// The editor hands its share screen the posting services it was given (the program gives its own).
#include <gtest/gtest.h>

#include "share/share_targets.h"
#include "tests/editor/editor_screen_fixture.h"

namespace editor_test {
namespace {

// Builds a bare share view for the given frame and ignores the string, so the registry below holds
// an entry for the one code it adds.
std::shared_ptr<quilt::ShareView> plainServiceView(const gfx::Rect& frame, const std::string&) {
  return std::make_shared<quilt::ShareView>(frame);
}

// The share screen gives a button only to the code that was added; a code the given registry lacks
// gets none.
TEST_F(EditorScreen, TheShareScreenOffersTheServicesItIsGiven) {
  auto services = std::make_shared<quilt::ShareServiceRegistry>();
  services->add(quilt::kShareWordpress, plainServiceView);
  open(quilt::PhotoType::Grid, services);
  ASSERT_TRUE(editor->shareScreen());
  EXPECT_TRUE(editor->shareScreen()->buttonForCode(quilt::kShareWordpress));
  EXPECT_FALSE(editor->shareScreen()->buttonForCode(quilt::kShareFlickr));
}

// With no registry passed, open() sets none. The device's photo library target still gets a
// button, while neither posting code does.
TEST_F(EditorScreen, WithoutServicesGivenTheShareScreenOffersNoPosting) {
  open(quilt::PhotoType::Grid);
  ASSERT_TRUE(editor->shareScreen());
  EXPECT_TRUE(editor->shareScreen()->buttonForCode(quilt::kSharePhotoLibrary)) << "the device's targets stay";
  EXPECT_FALSE(editor->shareScreen()->buttonForCode(quilt::kShareFlickr));
  EXPECT_FALSE(editor->shareScreen()->buttonForCode(quilt::kShareWordpress));
}

}  // namespace
}  // namespace editor_test
