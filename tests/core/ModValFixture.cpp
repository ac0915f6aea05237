#include "ModValFixture.h"
#include "core/TunableConstants.h"
// The tests rewrite these files line for line, so the layout stays as written.
// clang-format off
#line 3 "modval/reef.cpp"
int FixtureSpeed() { return M(5); }
double FixtureScale() { return M(1.5); }
const char* FixtureName() { return M2("reef"); }
#line 5 "modval/lagoon.cpp"
int FixtureDepth() { return M(40); }
