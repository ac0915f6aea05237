// The M(value) forms of constants tuned from the source (ModVal.h). M is a short name
// that other headers use too: include this one after all others.
#pragma once

#include "core/ModVal.h"

#define DUDI_MODVAL_TEXT(x) #x
#define DUDI_MODVAL_NUMBER(x) DUDI_MODVAL_TEXT(x)
// Each expansion creates a distinct lambda, so each use site owns its own static writable array.
// The array holds the bytes shown followed by the file name, the __COUNTER__ value, a comma and
// the line number, and the lambda returns a pointer to it.
#define DUDI_MODVAL_TAG()                                                                          \
    (                                                                                              \
        []() -> char*                                                                              \
        {                                                                                          \
            static char tag[] = "\x01"                                                             \
                                "\0\0\0\0\0\0\0\0"                                                 \
                                "DUDIMODVAL" __FILE__ DUDI_MODVAL_NUMBER(                          \
                                    __COUNTER__) "," DUDI_MODVAL_NUMBER(__LINE__);                 \
            return tag;                                                                            \
        }())

#define M(value) ::Dudi::ModVal::Value(DUDI_MODVAL_TAG(), value)
// M1 to M9 all forward to M. Every expansion still gets its own tag, because __COUNTER__ increases
// with each one.
#define M1(value) M(value)
#define M2(value) M(value)
#define M3(value) M(value)
#define M4(value) M(value)
#define M5(value) M(value)
#define M6(value) M(value)
#define M7(value) M(value)
#define M8(value) M(value)
#define M9(value) M(value)
