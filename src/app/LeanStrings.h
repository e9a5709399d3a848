// Included ahead of every source of the product (see CMakeLists.txt).
//
// The library declares its string types as instantiated inside itself, so
// every program links the library's prebuilt copies. Those were built with
// exceptions and pull in the unwinder, the exception runtime and the
// threads library behind it. Marking the declarations off (the library's
// own switch, -1: strings only) has each source instantiate just the string
// members it uses, built as the product is: without exceptions.
#pragma once
#ifdef __cplusplus
#include <bits/c++config.h>
#undef _GLIBCXX_EXTERN_TEMPLATE
#define _GLIBCXX_EXTERN_TEMPLATE -1
#endif
