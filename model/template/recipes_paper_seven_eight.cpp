// Seven- and eight-cell layouts of the paper families.
#include "model/template/recipes_builder.h"

namespace quilt::recipe {

namespace {

constexpr CutLayout kLayouts[] = {
    {183, "-.5(|.333,.667(#,#,#),|.25,.5,.75(#,#,#,#))"},          // three over four
    {184, "|.5(#,-.333,.667(|.5(#,#),|.5(#,#),|.5(#,#)))"},        // a tall cell beside six
    {185, "|.55(+.5,.5(#,#,#,#),-.333,.667(#,#,#))"},              // a square of four beside three
    {186, "-.25,.75(|.25,.5,.75(#,#,#,#),#,|.5(#,#))"},            // four, one wide, two
    {187, "|.35/.45,.7/.6(-.5(#,#),-.333,.667(#,#,#),-.5(#,#))"},  // slanted columns of 2, 3, 2
    {188, "+.45/.55,.55/.45(|.5(#,#),-.5(#,#),-.5(#,#),#)"},       // a tilted cross, three quarters split
    {189, "+.5,.5(-.5(#,#),|.5(#,#),|.5(#,#),-.5(#,#))"},          // quarters split alternately
    {190, "-.25,.5,.75(|.5(#,#),|.5(#,#),|.5(#,#),|.5(#,#))"},     // four rows of two
    {191, "-.45(+.5,.5(#,#,#,#),|.25,.5,.75(#,#,#,#))"},           // a square of four over four
    {192, "|.5(-.5(#,|.333,.667(#,#,#)),-.25,.5,.75(#,#,#,#))"},   // one and three beside four
    {193, "-.5/.4(|.25/.3,.5/.45,.75/.7(#,#,#,#),|.2/.25,.5/.55,.8/.75(#,#,#,#))"},  // slanted
    {194, "|.333,.667(-.333,.667(#,#,#),-.5(#,#),-.333,.667(#,#,#))"},               // columns of 3, 2, 3
    {195, "+.55/.42,.42/.6(-.5(#,#),|.5(#,#),|.5(#,#),-.5(#,#))"},  // a tilted cross of split quarters
};

}  // namespace

void addPaperSevenEightRecipes(std::map<int, Recipe>& recipes) {
  for (const CutLayout& l : kLayouts) recipes[l.number] = buildCutLayout(l.layout);
}

}  // namespace quilt::recipe
