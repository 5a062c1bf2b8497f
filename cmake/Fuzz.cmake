# The libFuzzer build: every game library is instrumented for coverage and checked by the
# address and undefined-behaviour sanitizers; only the fuzz targets link libFuzzer's main().
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "MB_FUZZ needs clang (CMAKE_CXX_COMPILER=clang++; tools/install-deps fuzz)")
endif()
if(MB_SANITIZE)
  message(FATAL_ERROR "MB_FUZZ brings its own sanitizers; leave MB_SANITIZE off")
endif()
# Undefined behaviour stops the run like a crash, so libFuzzer keeps the input that caused it.
set(MB_FUZZ_SANITIZERS address,undefined,float-cast-overflow)
target_compile_options(mb_options INTERFACE -fsanitize=fuzzer-no-link,${MB_FUZZ_SANITIZERS}
                                             -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined,float-cast-overflow)
target_link_options(mb_options INTERFACE -fsanitize=${MB_FUZZ_SANITIZERS})
