// SPDX-License-Identifier: MIT
// The consumer of <vec8/vec8.h> compiled as C++: the C header serves C++ from
// C++11 on without the C++ headers.
#include "c_header_consumer.c"
