// Six-cell layouts of the paper families.
#include "model/template/recipes_builder.h"

namespace quilt::recipe {

namespace {

constexpr CutLayout kLayouts[] = {
    {165, "-.333,.667(|.5(#,#),|.5(#,#),|.5(#,#))"},               // three rows of two
    {166, "|.333,.667(-.5(#,#),-.5(#,#),-.5(#,#))"},               // three columns of two
    {163, "-.667(|.667(#,-.5(#,#)),|.333,.667(#,#,#))"},           // a large cell with five round it
    {171, "-.25,.75(|.5(#,#),#,|.333,.667(#,#,#))"},               // two, one wide, three
    {172, "-.5/.4(|.33/.25,.67/.6(#,#,#),|.4/.3,.75/.7(#,#,#))"},  // two slanted rows of three
    {173, "|.5(-.6(#,|.5(#,#)),-.4(|.5(#,#),#))"},                 // two interlocking halves
    {174, "|.25,.75(-.5(#,#),-.333,.667(#,#,#),#)"},               // a pair, three stacked, a tall cell
    {175, "|.5(#,-.2,.4,.6,.8(#,#,#,#,#))"},                       // a tall cell beside five
    {176, "|.3/.36,.64/.7(-.25(#,#),-.5(#,#),-.75(#,#))"},         // columns split in a rising staircase
    {167, "-.62(+.45/.6,.45/.55(#,#,#,#),|.35(#,#))"},             // a tilted cross of four over two
    {168, "+.5/.4,.4/.6(|.5(#,#),#,#,-.5(#,#))"},                  // a tilted cross, two quarters split
    // Portrait and Vertical.
    {177, "-.2,.4,.6,.8(#,#,|.5(#,#),#,#)"},                 // five rows, the middle split
    {178, "-.45(#,|.5(-.5(#,#),-.333,.667(#,#,#)))"},        // a wide cell over two and three
    {179, "-.25/.15,.5/.4,.75/.65(|.5(#,#),#,#,|.5(#,#))"},  // slanted rows
    // Horizontal.
    {155, "-.3,.7(|.5(#,#),|.2,.8(#,#,#),#)"},            // two, three, one across
    {157, "-.5(|.25,.5,.75(#,#,#,#),|.5(#,#))"},          // four over two
    {158, "|.4/.3(-.5(#,|.5(#,#)),|.5/.6(#,-.5(#,#)))"},  // a slanted divider between blocks
};

// Counterparts mirrored in the diagonal: rows for columns.
constexpr std::pair<int, int> kMirrored[] = {
    {164, 163}, {169, 167}, {170, 168}, {180, 177}, {181, 178},
    {182, 179}, {156, 155}, {159, 157}, {160, 158},
};

}  // namespace

void addPaperSixRecipes(std::map<int, Recipe>& recipes) {
  for (const CutLayout& l : kLayouts) recipes[l.number] = buildCutLayout(l.layout);
  for (auto [number, original] : kMirrored) {
    for (const CutLayout& l : kLayouts) {
      if (l.number == original) recipes[number] = buildCutLayout(l.layout, true);
    }
  }
}

}  // namespace quilt::recipe
