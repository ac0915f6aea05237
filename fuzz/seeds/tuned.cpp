// Seed that matches the tunables target's four constants, so re-reading finds each one.
int Depth() { return M(40); }
double Scale() { return M(1.5); }
const char* Name() { return M2("reef"); }
int Speed() { return M(0x10); }
