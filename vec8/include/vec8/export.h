/* SPDX-License-Identifier: MIT */
/* VEC8_API: the mark of every function the vec8 libraries export.
 *
 * The libraries are built with hidden visibility, so that a shared build
 * exports the public C and C++ functions (and the out-of-line parts that the
 * inline functions of the headers call) and nothing else. On the consumer's
 * side the mark changes nothing. Plain C, for <vec8/vec8.h>.
 *
 * VEC8_STATIC_HIDDEN: static libraries that stay inside the shared library
 * linking them. Defined (to anything) for the libraries and for every source
 * that includes the headers, it marks every vec8 function hidden, the C++
 * inline functions of <vec8/vec8.h> too: a shared library that links the
 * static vec8 libraries then exports no vec8_* symbol, and calls the
 * functions directly, not through its procedure linkage table. The CMake
 * option VEC8_STATIC_HIDDEN builds vec8 so and passes the definition on to
 * every target linking it; a build by other means passes
 * -DVEC8_STATIC_HIDDEN to both. Static libraries only: a shared vec8 built so
 * would export nothing. */
#ifndef VEC8_EXPORT_H
#define VEC8_EXPORT_H

#if (defined(__GNUC__) || defined(__clang__)) && defined(VEC8_STATIC_HIDDEN)
#define VEC8_API __attribute__((visibility("hidden")))
#define VEC8_INLINE_API __attribute__((visibility("hidden")))
#elif defined(__GNUC__) || defined(__clang__)
#define VEC8_API __attribute__((visibility("default")))
#define VEC8_INLINE_API
#else
#define VEC8_API
#define VEC8_INLINE_API
#endif

#endif /* VEC8_EXPORT_H */
