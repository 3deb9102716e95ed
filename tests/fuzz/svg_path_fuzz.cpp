// Fuzz target for the path data reader: every back end must finish on arbitrary text without a crash,
// a hang or undefined behaviour. The corpus in svg_path_corpus/ is also replayed by foundation_tests.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/svg_path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const gfx::Path plain = quilt::createPathFromSvg(nullptr, text);
  const gfx::AffineTransform unit = gfx::AffineTransform::scaling(1 / 157.0, 1 / 117.0);
  const gfx::Path scaled = quilt::createPathFromSvg(&unit, text);
  if (plain.elements().size() != scaled.elements().size()) __builtin_trap();

  gfx::Path outline;
  outline.moveTo({0, 0});
  quilt::appendSvgToPath(outline, &unit, text, true);
  quilt::appendSvgToPath(outline, nullptr, text, false);

  gfx::ImageContext image({16, 16}, 1);
  image.context().beginPath();
  quilt::drawSvgPathInContext(image.context(), gfx::Rect(0, 0, 16, 16), text, {157, 117});
  image.context().fillPath();
  return 0;
}
