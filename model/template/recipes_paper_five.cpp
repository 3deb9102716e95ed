// Five-cell layouts of the paper families.
#include "model/template/recipes_builder.h"

namespace quilt::recipe {

namespace {

// Shared by the Square, Portrait and Landscape papers.
constexpr CutLayout kGeneral[] = {
    {135, "-.5(|.5(#,#),|.333,.667(#,#,#))"},              // two over three
    {136, "|.5(-.5(#,#),-.333,.667(#,#,#))"},              // two beside three
    {137, "|.3/.4(-.5(#,#),-.7(#,|.5(#,#)))"},             // a slanted column beside a large cell
    {138, "|.6(#,-.25,.5,.75(#,#,#,#))"},                  // a tall cell beside four
    {139, "-.6(#,|.25,.5,.75(#,#,#,#))"},                  // a wide cell over four
    {140, "-.3,.7(|.5(#,#),#,|.5(#,#))"},                  // a wide band between two pairs
    {141, "|.3,.7(-.5(#,#),#,-.5(#,#))"},                  // a tall band between two pairs
    {142, "|.4/.6(-.5/.4(#,#),-.35/.55,.7/.8(#,#,#))"},    // a slanted divider, slanted rows
    {143, "|.55(#,-.55(#,|.45(-.5(#,#),#)))"},             // a spiral
    {144, "-.5/.35(|.5/.3(#,#),|.25/.45,.65/.8(#,#,#))"},  // slanted rows, slanted columns
    {145, "|.35(-.5(#,#),-.25,.75(#,#,#))"},               // two beside a large middle
    {146, "-.35(|.5(#,#),|.65(-.5(#,#),#))"},              // a pair over a pair and a large cell
};

// Portrait and Vertical (rows); their columns counterparts go to Landscape and Horizontal.
constexpr CutLayout kRows[] = {
    {149, "-.35(#,+.5,.5(#,#,#,#))"},           // a wide cell over a square of four
    {150, "-.2,.4,.6,.8(#,#,#,#,#)"},           // five rows
    {151, "+.56/.44,.35/.62(#,#,-.5(#,#),#)"},  // a tilted cross, one quarter split
};
constexpr int kColumnsOfRows[] = {152, 153, 154};

// Horizontal (columns); their rows counterparts go to Vertical.
constexpr CutLayout kWide[] = {
    {123, "|.25,.5,.75(#,-.5(#,#),#,#)"},                  // four columns, the second split
    {124, "|.2,.8(-.5(#,#),#,-.5(#,#))"},                  // a wide middle between two pairs
    {125, "|.14/.26,.34/.46,.54/.66,.74/.86(#,#,#,#,#)"},  // five leaning columns
    {129, "|.6/.4(-.5(|.5(#,#),#),-.5(#,#))"},             // a slanted divider between blocks
    {130, "-.5(|.2,.6(#,#,#),|.4(#,#))"},                  // three over two
};
constexpr int kRowsOfWide[] = {126, 127, 128, 131, 132};

// 148: five wedges round a fixed centre, their outer ends sliding along the borders.
Recipe pie() {
  RecipeBuilder b;
  const int centre = b.dummy({0.5, 0.5});
  // Outer ends clockwise from the top: on the top, right, bottom, bottom and left borders.
  const int top = b.attach(0, 0.5);
  const int right = b.attach(1, 0.6);
  const int bottomRight = b.attach(2, 0.2);
  const int bottomLeft = b.attach(2, 0.8);
  const int left = b.attach(3, 0.6);
  b.cell({centre, top, 1, right});
  b.cell({centre, right, 2, bottomRight});
  b.cell({centre, bottomRight, bottomLeft});
  b.cell({centre, bottomLeft, 3, left});
  b.cell({centre, left, 0, top});
  return b.take();
}

}  // namespace

void addPaperFiveRecipes(std::map<int, Recipe>& recipes) {
  for (const CutLayout& l : kGeneral) recipes[l.number] = buildCutLayout(l.layout);
  addCutLayoutsWithTransposed(recipes, kRows, kColumnsOfRows);
  addCutLayoutsWithTransposed(recipes, kWide, kRowsOfWide);
  recipes[148] = pie();
}

}  // namespace quilt::recipe
