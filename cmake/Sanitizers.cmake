# SPDX-License-Identifier: MIT
# Sanitizer builds, included by the top-level CMakeLists.txt before any target.
#
# VEC8_SANITIZE: every target is compiled and linked with AddressSanitizer
# (leak checking included) and UndefinedBehaviorSanitizer; the first report
# ends the process with a failure. Every test of the build runs with
# allocator_may_return_null=1, so that a request too large to serve returns
# null as it does without the sanitizers (tests hand the library impossible
# capacities on purpose).
#
# VEC8_FUZZ: the same, plus libFuzzer's coverage instrumentation on every
# target and the fuzz target vec8_fuzz (tests/reliability). Needs a compiler
# with libFuzzer (clang); without one the fuzz target is left out.
#
# VEC8_TSAN: every target is compiled and linked with ThreadSanitizer, which
# does not combine with AddressSanitizer; the first report of a data race
# ends the process with a failure. The tsan preset builds and runs the thread
# test (tests/reliability/threads) alone.

if(VEC8_FUZZ)
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_FLAGS -fsanitize=fuzzer)
  set(CMAKE_REQUIRED_LINK_OPTIONS -fsanitize=fuzzer)
  check_cxx_source_compiles([[
    #include <cstddef>
    #include <cstdint>
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }
  ]] VEC8_HAVE_LIBFUZZER)
  unset(CMAKE_REQUIRED_FLAGS)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  if(NOT VEC8_HAVE_LIBFUZZER)
    message(WARNING "VEC8_FUZZ: ${CMAKE_CXX_COMPILER_ID} has no libFuzzer; vec8_fuzz is not built")
  endif()
  # A fuzz build is a sanitizer build too.
  set(VEC8_SANITIZE ON)
endif()

if(VEC8_SANITIZE)
  set(vec8_sanitizer_flags -fsanitize=address,undefined -fno-sanitize-recover=all
                           -fno-omit-frame-pointer)
  add_compile_options(${vec8_sanitizer_flags})
  add_link_options(${vec8_sanitizer_flags})
  if(VEC8_FUZZ AND VEC8_HAVE_LIBFUZZER)
    add_compile_options(-fsanitize=fuzzer-no-link)
  endif()

  # Read by ctest before it runs any test of this build; settings already in
  # the environment come later and win.
  set(vec8_sanitizer_env ${PROJECT_BINARY_DIR}/sanitizer-environment.cmake)
  file(WRITE ${vec8_sanitizer_env}
       "set(ENV{ASAN_OPTIONS} \"allocator_may_return_null=1:detect_leaks=1:\$ENV{ASAN_OPTIONS}\")\n"
       "set(ENV{UBSAN_OPTIONS} \"print_stacktrace=1:\$ENV{UBSAN_OPTIONS}\")\n")
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES
               ${vec8_sanitizer_env})
endif()

if(VEC8_TSAN)
  if(VEC8_SANITIZE)
    message(FATAL_ERROR "VEC8_TSAN and VEC8_SANITIZE (or VEC8_FUZZ) do not combine: "
                        "ThreadSanitizer and AddressSanitizer are separate builds")
  endif()
  set(vec8_tsan_flags -fsanitize=thread -fno-omit-frame-pointer)
  add_compile_options(${vec8_tsan_flags})
  add_link_options(${vec8_tsan_flags})
  set(vec8_tsan_env ${PROJECT_BINARY_DIR}/sanitizer-environment.cmake)
  file(WRITE ${vec8_tsan_env}
       "set(ENV{TSAN_OPTIONS} \"halt_on_error=1:second_deadlock_stack=1:\$ENV{TSAN_OPTIONS}\")\n")
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES ${vec8_tsan_env})
endif()
