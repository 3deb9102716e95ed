// Paths written out as text for comparisons in tests: "M10,10 L20,20 Q1,2 3,4 C1,2 3,4 5,6 Z".
#pragma once

#include <cstdio>
#include <string>

#include "platform/graphics/path.h"

namespace quilt_test {

inline std::string pathText(const gfx::Path& path, const char* numberFormat = "%g") {
  std::string out;
  auto num = [&](double v) {
    char buf[64];
    snprintf(buf, sizeof buf, numberFormat, v);
    std::string s(buf);
    return s == "-0" ? std::string("0") : s;
  };
  auto pt = [&](gfx::Point p) { return num(p.x) + "," + num(p.y); };
  // Appended piece by piece: GCC 12 at -O3 warns wrongly (-Wrestrict) about "M" + std::string.
  auto element = [&](char op, const gfx::Point* pts, int count) {
    if (!out.empty()) out += ' ';
    out += op;
    for (int i = 0; i < count; ++i) {
      if (i > 0) out += ' ';
      out += pt(pts[i]);
    }
  };
  for (const gfx::Path::Element& e : path.elements()) {
    switch (e.op) {
      case gfx::Path::Op::Move:
        element('M', e.pts, 1);
        break;
      case gfx::Path::Op::Line:
        element('L', e.pts, 1);
        break;
      case gfx::Path::Op::Quad:
        element('Q', e.pts, 2);
        break;
      case gfx::Path::Op::Cubic:
        element('C', e.pts, 3);
        break;
      case gfx::Path::Op::Close:
        element('Z', e.pts, 0);
        break;
    }
  }
  return out;
}

}  // namespace quilt_test
