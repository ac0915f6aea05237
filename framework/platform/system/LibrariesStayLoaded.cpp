// In the leak-checked build no shared library is unloaded before the program ends.
//
// A system library may load another and unload it again before the end: libGLX unloads
// the desktop's GL driver when SDL closes its display. What the unloaded library kept in
// its own globals is then out of the leak checker's sight: the blocks look lost, in a
// module that the report cannot even name, and no suppression can match them. Kept
// loaded, its globals are searched as every other library's are, so such blocks count
// as reachable, while a block that the program itself loses is still reported.
//
// Every program that links the platform layer is given this definition; the dynamic
// linker then hands it to the libraries' calls in place of the C library's.
#include <dlfcn.h>

extern "C" int dlclose(void*) noexcept
{
    return 0;
}
