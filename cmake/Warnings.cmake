# Compile options shared by every target of the project (never by system headers).
add_library(mb_options INTERFACE)
target_compile_options(mb_options INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
# GCC's spelling; clang (the fuzz build) has no -Wshadow=local.
target_compile_options(mb_options INTERFACE $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
if(MB_WERROR)
  target_compile_options(mb_options INTERFACE -Werror)
endif()
if(MB_SANITIZE)
  # float-cast-overflow is not part of "undefined": a float too big (or NaN) for the integer it
  # is converted to is undefined behaviour all the same.
  target_compile_options(mb_options INTERFACE -fsanitize=address,undefined,float-cast-overflow
                                               -fno-omit-frame-pointer
                                               -fno-sanitize-recover=undefined,float-cast-overflow)
  target_link_options(mb_options INTERFACE -fsanitize=address,undefined,float-cast-overflow)
endif()
# The game finds its data relative to its own binary (it may be installed anywhere): only the
# tests (tests/CMakeLists.txt) know the source tree's path.
target_compile_definitions(mb_options INTERFACE MB_VERSION="${PROJECT_VERSION}")
