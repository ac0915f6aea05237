// Constants tuned from their source: the fixture's file claims to be two other files, so
// the tests can write those files and re-read them.
#pragma once

int FixtureSpeed();
double FixtureScale();
const char* FixtureName();
int FixtureDepth();
