// The share screen's and the service views' art in the built bundle: every image name that the code in
// share/ asks for (a file name written out, or a panel background "bg" + the name a service gives) is
// there at 1x and 2x, and the buttons of the share screen have the size of their frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/core/bundle.h"
#include "platform/graphics/bundle_images.h"
#include "share/share_targets.h"

namespace share_test {
namespace {

namespace fs = std::filesystem;

const core::Bundle& builtBundle() {
  static const core::Bundle bundle(QUILT_BUNDLE_DIR);
  return bundle;
}

testing::AssertionResult inBundleAtBothScales(const std::string& name) {
  const gfx::ImagePtr one = gfx::bundleImage(builtBundle(), name, 1),
                      two = gfx::bundleImage(builtBundle(), name, 2);
  if (!one || !two) return testing::AssertionFailure() << name << " is missing at " << (one ? "2x" : "1x");
  if (two->scale() != 2 || two->pixelWidth() != 2 * one->pixelWidth() || one->size() != two->size())
    return testing::AssertionFailure() << name << ": the 2x image is not the 1x image at twice the pixels";
  return testing::AssertionSuccess();
}

bool isFileNameCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '~' || c == '.';
}

// The quoted texts of the source (without their quotes).
std::vector<std::string> quotedTexts(const std::string& source) {
  std::vector<std::string> texts;
  for (size_t open = source.find('"'); open != std::string::npos;) {
    const size_t close = source.find('"', open + 1);
    if (close == std::string::npos) break;
    texts.push_back(source.substr(open + 1, close - open - 1));
    open = source.find('"', close + 1);
  }
  return texts;
}

// The image names the sources under share/ ask for: file names written out, and the backgrounds the
// services name through addBackground("...").
std::set<std::string> imageNamesInShareSources() {
  // Texts that end in ".png" without being bundle images: the file name of an upload's media part.
  const std::set<std::string> notImages = {"media.png"};
  const std::string backgroundCall = "addBackground(\"";
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(std::string(QUILT_SOURCE_DIR) + "/share")) {
    const auto extension = entry.path().extension();
    if (extension != ".cpp" && extension != ".h") continue;
    std::ifstream in(entry.path());
    const std::string source{std::istreambuf_iterator<char>(in), {}};
    for (const std::string& text : quotedTexts(source)) {
      const bool fileName = text.size() > 4 && text.ends_with(".png") &&
                            std::all_of(text.begin(), text.end(), isFileNameCharacter);
      if (fileName && !notImages.contains(text)) names.insert(text);
    }
    for (size_t at = source.find(backgroundCall); at != std::string::npos;
         at = source.find(backgroundCall, at + 1)) {
      const size_t from = at + backgroundCall.size(), to = source.find('"', from);
      if (to != std::string::npos) names.insert("bg" + source.substr(from, to - from) + ".png");
    }
  }
  return names;
}

TEST(ShareArt, EveryImageTheShareCodeAsksForIsInTheBundle) {
  const auto names = imageNamesInShareSources();
  // The scan finds the share screen's table and the service skeleton's buttons and marks.
  for (const char* name :
       {"shareMail.png", "shareBlank.png", "closeButton.png", "errormark.png", "noimage75.png"})
    EXPECT_TRUE(names.contains(name)) << name << " not found by the scan";
  for (const auto& name : names) EXPECT_TRUE(inBundleAtBothScales(name));
}

TEST(ShareArt, ServicePanelBackgroundsAreThereForEveryServiceName) {
  // The names the service views give their backgrounds, spelled as they spell them.
  for (const char* name :
       {"twitter", "FacebookGraph", "Tumblr", "Weibo", "Renren", "Myspace", "Me2DAY", "Posterous", "Blogger",
        "Wordpress", "Tistory", "naver", "Fc2", "Egloos", "Flickr", "Picasa"}) {
    const std::string file = std::string("bg") + name + ".png";
    ASSERT_TRUE(inBundleAtBothScales(file));
    EXPECT_EQ(gfx::bundleImage(builtBundle(), file, 2)->size(), (gfx::Size{320, 480})) << file;
  }
}

TEST(ShareArt, ShareScreenButtonsHaveTheSizeOfTheirFrames) {
  for (int code = 0; code < quilt::kShareCodeCount; ++code) {
    const std::string name = quilt::kShareImageNames[static_cast<size_t>(code)];
    ASSERT_TRUE(inBundleAtBothScales(name));
    const gfx::Size expected = code < quilt::kDeviceTargetCount ? (gfx::Size{72, 84}) : (gfx::Size{147, 35});
    EXPECT_EQ(gfx::bundleImage(builtBundle(), name, 1)->size(), expected) << name;
  }
}

}  // namespace
}  // namespace share_test
