// The recipe builder and its cut-layout language, and the rules every designed recipe keeps.
#include "model/template/recipes_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <stdexcept>

#include "model/template/template_factory.h"
#include "template_validator.h"

namespace quilt::recipe {
namespace {

std::shared_ptr<QMTemplate> make(int number) {
  auto result = makeTemplateWithNumber(number, PaperType::Square);
  EXPECT_TRUE(result.has_value()) << number;
  return result ? *result : std::make_shared<QMTemplate>();
}

// The template a recipe gives, built the way the factory builds it.
QMTemplate templateOf(const Recipe& r) {
  QMTemplate tmpl;
  for (const Vertex& v : r.vertices) {
    switch (v.type) {
      case VertexType::Open:
        tmpl.addVertex(QMVertex::vertexTypeOpenAtPosition({v.a, v.b}));
        break;
      case VertexType::Attach:
        tmpl.addVertex(
            QMVertex::vertexTypeAttachInLineIndexByRatio(static_cast<int>(v.a), static_cast<float>(v.b)));
        break;
      case VertexType::Cross:
        tmpl.addVertex(
            QMVertex::vertexTypeCrossWithLineIndexAndLineIndex(static_cast<int>(v.a), static_cast<int>(v.b)));
        break;
      default:
        tmpl.addVertex(QMVertex::vertexTypeDummyAtPosition({v.a, v.b}));
    }
  }
  for (auto [a, b] : r.lines) tmpl.addLine(QMVertexIndexList::vertexIndexListWithIndexAndIndex(a, b));
  for (const Cell& c : r.cells) tmpl.addSection(QMVertexIndexList(c.outline));
  tmpl.updateWithPropagation(false);
  return tmpl;
}

// Every vertex position, rounded, mirrored in the page's diagonal when asked.
std::multiset<std::pair<double, double>> positionsOf(const QMTemplate& tmpl, bool mirrored) {
  auto rounded = [](double v) { return std::round(v * 1e6) / 1e6; };
  std::multiset<std::pair<double, double>> positions;
  for (const QMVertex& v : tmpl.vertexs()) {
    const gfx::Point p = v.position();
    positions.insert(mirrored ? std::make_pair(rounded(p.y), rounded(p.x))
                              : std::make_pair(rounded(p.x), rounded(p.y)));
  }
  return positions;
}

void expectNear(gfx::Point actual, gfx::Point expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-6);
  EXPECT_NEAR(actual.y, expected.y, 1e-6);
}

TEST(CutLayout, UnreadableLayoutsAreRefused) {
  const char* bad[] = {
      "",                // nothing
      "#x",              // trailing text
      "|",               // no fraction
      "|.5",             // no children
      "|.5(#)",          // one child for one divider
      "|.5(#,#,#)",      // three children for one divider
      "|.5/(#,#)",       // slant without its second end
      "|a(#,#)",         // not a number
      "+.5(#,#,#,#)",    // a crossing needs two fractions
      "+.5,.5(#,#,#)",   // and four children
      "-.5(#,#",         // unclosed
      "(#,#)",           // no kind
      "|.5(#,#))",       // closed twice
      "|.5,,.6(#,#,#)",  // empty fraction
      "|.5(#,,#)",       // empty child
  };
  for (const char* layout : bad) EXPECT_THROW(buildCutLayout(layout), std::invalid_argument) << layout;
}

TEST(CutLayout, DividersEndingOnADividerAreJunctionsOfTheCellsBesideIt) {
  // Two columns, the right one cut in two rows: the row divider's left end rests on the column divider
  // and belongs to the outline of the left cell too.
  const Recipe r = buildCutLayout("|.4(#,-.5(#,#))");
  ASSERT_EQ(r.cells.size(), 3u);
  // 4, 5: the column divider's ends on the top and bottom borders; 6: the row divider's end on it.
  ASSERT_EQ(r.vertices.size(), 4u);
  EXPECT_EQ(r.vertices[2].type, VertexType::Attach);
  EXPECT_EQ(r.vertices[2].a, 4);  // the column divider, made line 4 when the first vertex rests on it
  ASSERT_EQ(r.lines.size(), 1u);
  EXPECT_EQ(r.lines[0], std::make_pair(4, 5));
  EXPECT_EQ(r.cells[0].outline, (std::vector<int>{0, 4, 6, 5, 3}));
  EXPECT_EQ(r.cells[1].outline, (std::vector<int>{4, 1, 7, 6}));
  EXPECT_EQ(r.cells[2].outline, (std::vector<int>{6, 7, 2, 5}));

  QMTemplate tmpl = templateOf(r);
  expectNear(tmpl.vertexs()[6].position(), {0.4, 0.5});
  // Dragging the column divider's top end carries the row divider's end along, and the page stays tiled.
  ASSERT_TRUE(tmpl.moveHandleAtIndexWithDelta(4, {0.1, 0}));
  expectNear(tmpl.vertexs()[6].position(), {0.45, 0.5});
  EXPECT_TRUE(template_checks::checkTiling(tmpl).empty());
}

TEST(CutLayout, FractionsAreTakenAlongTheCellNotTheWholeLine) {
  // The lower row's divider is at 0.25 of that row's width; its ends rest on the row divider and on the
  // bottom border, whose ratio runs from the right.
  QMTemplate tmpl = templateOf(buildCutLayout("-.6/.4(#,|.25/.75(#,#))"));
  expectNear(tmpl.vertexs()[4].position(), {0, 0.6});
  expectNear(tmpl.vertexs()[5].position(), {1, 0.4});
  expectNear(tmpl.vertexs()[6].position(), {0.25, 0.55});
  expectNear(tmpl.vertexs()[7].position(), {0.75, 1});
  EXPECT_TRUE(template_checks::checkTemplate(tmpl, {.tiles = true}).empty());
}

TEST(CutLayout, CrossingsAndMirrors) {
  const Recipe r = buildCutLayout("+.3,.6(#,#,#,-.5(#,#))");
  ASSERT_EQ(r.cells.size(), 5u);
  QMTemplate tmpl = templateOf(r);
  const auto problems = template_checks::checkTemplate(tmpl, {.tiles = true});
  EXPECT_TRUE(problems.empty()) << template_checks::describeProblems(problems);
  int crossings = 0;
  for (const QMVertex& v : tmpl.vertexs()) {
    if (v.type() == VertexType::Cross) {
      ++crossings;
      expectNear(v.position(), {0.3, 0.6});
    }
  }
  EXPECT_EQ(crossings, 1);

  // Mirrored in the diagonal, every vertex trades x for y and the cells keep their turning sense.
  QMTemplate mirrored = templateOf(buildCutLayout("+.3,.6(#,#,#,-.5(#,#))", true));
  EXPECT_EQ(positionsOf(mirrored, false), positionsOf(tmpl, true));
  EXPECT_TRUE(template_checks::checkTemplate(mirrored, {.tiles = true}).empty());
}

// Crossings appear in exactly the layouts whose dividers cross, fixed points only where a shape keeps one
// still; everywhere else the dividers end on each other or on the borders.
TEST(DesignedRecipes, KindsOfVertices) {
  const std::set<int> withCrossings = {39,  40,  48,  105, 149, 151, 152, 154, 167,
                                       168, 169, 170, 185, 188, 189, 191, 195};
  const std::set<int> withFixedPoints = {20, 21, 22, 50, 148};
  for (int number = 0; number <= 195; ++number) {
    auto tmpl = make(number);
    int crossings = 0, fixed = 0;
    for (size_t i = 4; i < tmpl->vertexs().size(); ++i) {
      crossings += tmpl->vertexs()[i].type() == VertexType::Cross;
      fixed += tmpl->vertexs()[i].type() == VertexType::Dummy;
    }
    EXPECT_EQ(crossings > 0, withCrossings.count(number) > 0) << "template " << number;
    EXPECT_EQ(fixed > 0, withFixedPoints.count(number) > 0) << "template " << number;
  }
}

// Mirrored pairs of layouts for the tall and the wide papers.
TEST(DesignedRecipes, TallAndWideCounterpartsAreMirrors) {
  const std::pair<int, int> pairs[] = {{117, 120}, {118, 121}, {119, 122}, {93, 96},   {94, 97},
                                       {95, 98},   {99, 101},  {100, 102}, {149, 152}, {150, 153},
                                       {151, 154}, {123, 126}, {177, 180}, {155, 156}};
  for (auto [tall, wide] : pairs) {
    EXPECT_EQ(positionsOf(*make(wide), false), positionsOf(*make(tall), true)) << tall << " and " << wide;
    EXPECT_EQ(make(wide)->sections().size(), make(tall)->sections().size());
  }
}

TEST(DesignedRecipes, OverlayLayoutsLayACellOverTheWholePage) {
  for (int number : {71, 72}) {
    auto tmpl = make(number);
    ASSERT_EQ(tmpl->sections().size(), 2u);
    EXPECT_EQ(tmpl->sections()[0].indexs(), (std::vector<int>{0, 1, 2, 3}));
    std::vector<gfx::Point> inset;
    tmpl->countAndPointsAtSection(inset, 1);
    for (gfx::Point p : inset) {
      EXPECT_GT(p.x, 0);
      EXPECT_LT(p.x, 1);
      EXPECT_GT(p.y, 0);
      EXPECT_LT(p.y, 1);
    }
  }
}

}  // namespace
}  // namespace quilt::recipe
