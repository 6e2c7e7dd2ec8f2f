/* SPDX-License-Identifier: MIT */
/* VEC8_API: the mark of every function the vec8 libraries export.
 *
 * The libraries are built with hidden visibility, so that a shared build
 * exports the public C and C++ functions (and the out-of-line parts that the
 * inline functions of the headers call) and nothing else. On the consumer's
 * side the mark changes nothing. Plain C, for <vec8/vec8.h>. */
#ifndef VEC8_EXPORT_H
#define VEC8_EXPORT_H

#if defined(__GNUC__) || defined(__clang__)
#define VEC8_API __attribute__((visibility("default")))
#else
#define VEC8_API
#endif

#endif /* VEC8_EXPORT_H */
