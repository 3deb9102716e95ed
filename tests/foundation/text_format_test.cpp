// Filling format texts from the strings table: a table text can hold any placeholders at all.
#include "foundation/text_format.h"

#include <gtest/gtest.h>

namespace quilt {
namespace {

TEST(TextFormat, FillsPlaceholdersInOrderAndKeepsEverythingElse) {
  struct Case {
    const char* format;
    std::vector<std::string> values;
    const char* expected;
  };
  const Case cases[] = {
      {"Quiltorama Ver. %@", {"1.0.0"}, "Quiltorama Ver. 1.0.0"},
      {"%d / %d", {"3", "100"}, "3 / 100"},
      {"%@ and %s and %i and %u", {"a", "b", "c", "d"}, "a and b and c and d"},
      {"100%% done", {}, "100% done"},
      {"%2$@ before %1$@", {"one", "two"}, "two before one"},
      // More placeholders than values: the extra ones become empty, nothing is read past the values.
      {"%@%@%@%@%@%@%@%@", {"x"}, "x"},
      {"%s%n%x%p%f", {"a"}, "a%n%x%p%f"},
      {"%0$@ %9999999999999$@", {"a"}, " "},
      {"trailing %", {}, "trailing %"},
      {"%", {}, "%"},
      {"%.3f GB", {"1"}, "%.3f GB"},
      {"no placeholders", {"unused"}, "no placeholders"},
      {"", {"a"}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(formatText(c.format, c.values), c.expected) << c.format;
}

}  // namespace
}  // namespace quilt
