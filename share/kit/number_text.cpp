#include "share/kit/number_text.h"

#include <charconv>

namespace quilt {

std::string shortestNumberText(double number) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, number);
  return std::string(text, result.ptr);
}

}  // namespace quilt
