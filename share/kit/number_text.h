// Reals as text the way the platform writes a number: the shortest form that reads back the same.
#pragma once

#include <string>

namespace quilt {

std::string shortestNumberText(double number);

}  // namespace quilt
