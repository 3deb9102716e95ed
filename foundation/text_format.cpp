#include "foundation/text_format.h"

#include <cctype>

namespace quilt {

namespace {

// Positions beyond any value list; larger numbers are read no further (they name no value either).
constexpr size_t kLargestPosition = 1000;

bool isPlaceholderLetter(char c) {
  return c == '@' || c == 'd' || c == 'i' || c == 'u' || c == 's';
}

}  // namespace

std::string formatText(std::string_view format, const std::vector<std::string>& values) {
  std::string text;
  text.reserve(format.size());
  size_t next = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 >= format.size()) {
      text += format[i];
      continue;
    }
    if (format[i + 1] == '%') {
      text += '%';
      ++i;
      continue;
    }
    // An optional position "<digits>$" before the letter: the value of that position.
    size_t j = i + 1;
    size_t position = 0;
    for (; j < format.size() && std::isdigit(static_cast<unsigned char>(format[j])); ++j)
      if (position < kLargestPosition) position = position * 10 + static_cast<size_t>(format[j] - '0');
    const bool positional = j > i + 1 && j < format.size() && format[j] == '$';
    if (positional) ++j;
    if ((j > i + 1 && !positional) || j >= format.size() || !isPlaceholderLetter(format[j])) {
      text += '%';  // not a placeholder: kept as written
      continue;
    }
    const size_t index = positional ? position - 1 : next++;
    if (index < values.size()) text += values[index];
    i = j;
  }
  return text;
}

}  // namespace quilt
