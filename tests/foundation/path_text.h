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
  for (const gfx::Path::Element& e : path.elements()) {
    if (!out.empty()) out += " ";
    switch (e.op) {
      case gfx::Path::Op::Move:
        out += "M" + pt(e.pts[0]);
        break;
      case gfx::Path::Op::Line:
        out += "L" + pt(e.pts[0]);
        break;
      case gfx::Path::Op::Quad:
        out += "Q" + pt(e.pts[0]) + " " + pt(e.pts[1]);
        break;
      case gfx::Path::Op::Cubic:
        out += "C" + pt(e.pts[0]) + " " + pt(e.pts[1]) + " " + pt(e.pts[2]);
        break;
      case gfx::Path::Op::Close:
        out += "Z";
        break;
    }
  }
  return out;
}

}  // namespace quilt_test
