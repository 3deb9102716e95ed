// Four-cell layouts of the paper families, and the two unoffered layouts that lay a second cell over a
// full-page one.
#include "model/template/recipes_builder.h"

namespace quilt::recipe {

namespace {

// Shared by the Square, Portrait and Landscape papers (105, the four quarters, is written out apart).
constexpr CutLayout kGeneral[] = {
    {106, "-.6(#,|.333,.667(#,#,#))"},              // a wide cell over three
    {107, "|.6(#,-.333,.667(#,#,#))"},              // a tall cell beside three
    {108, "-.4(|.333,.667(#,#,#),#)"},              // three over a wide cell
    {109, "|.4(-.333,.667(#,#,#),#)"},              // three beside a tall cell
    {110, "-.5(|.35(#,#),|.65(#,#))"},              // two rows, the dividers offset
    {111, "|.5(-.65(#,#),-.35(#,#))"},              // two columns, the dividers offset
    {112, "|.62(#,-.62(#,|.45(#,#)))"},             // a spiral of shrinking cells
    {113, "-.28,.72(#,|.5(#,#),#)"},                // a band above and below a split middle
    {114, "-.5/.4(|.45/.6(#,#),|.6/.4(#,#))"},      // slanted rows, crossing zigzag
    {115, "-.42/.58(|.62/.38(#,#),|.3/.55(#,#))"},  // everything slanted
    {116, "|.28,.72(#,-.5(#,#),#)"},                // a column either side of a split middle
};

// Portrait and Vertical (rows); their columns counterparts go to Landscape and Horizontal.
constexpr CutLayout kRows[] = {
    {117, "-.25,.5,.75(#,#,#,#)"},           // four rows
    {118, "-.3/.2,.52/.5,.8/.75(#,#,#,#)"},  // four slanted rows
    {119, "-.55(|.5(#,#),-.5(#,#))"},        // two side by side over two stacked
};
constexpr int kColumnsOfRows[] = {120, 121, 122};

// Horizontal (columns); their rows counterparts go to Vertical.
constexpr CutLayout kWide[] = {
    {93, "-.55(|.45(#,#),|.58(#,#))"},           // two rows of two, the dividers offset
    {94, "|.25,.75(#,-.5(#,#),#)"},              // a split column in the middle
    {95, "|.35(#,-.5(#,|.5(#,#)))"},             // a column, a row, two cells
    {99, "-.5(|.3/.7(#,#),|.7/.3(#,#))"},        // two rows cut by opposite diagonals
    {100, "|.5/.4(-.5/.62(#,#),-.62/.5(#,#))"},  // a slanted divider with crossing rows
};
constexpr int kRowsOfWide[] = {96, 97, 98, 101, 102};

}  // namespace

void addPaperFourRecipes(std::map<int, Recipe>& recipes) {
  for (const CutLayout& l : kGeneral) recipes[l.number] = buildCutLayout(l.layout);
  addCutLayoutsWithTransposed(recipes, kRows, kColumnsOfRows);
  addCutLayoutsWithTransposed(recipes, kWide, kRowsOfWide);
}

}  // namespace quilt::recipe
