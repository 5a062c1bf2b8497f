# Every library comes from Debian's packages (tools/install-deps).
find_package(Threads REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
find_package(fmt CONFIG REQUIRED)
find_package(spdlog CONFIG REQUIRED)
# The window, the GL context and the PNG writer (linked only into the platform backends).
find_package(SDL2 CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# Sound (linked only into the OpenAL backend's library).
find_package(OpenAL REQUIRED)
# Network and crash reports (linked only into platform/curl and platform/backward).
find_package(CURL REQUIRED)
find_package(Backward CONFIG REQUIRED)
# Physics (Bullet's own CMake config file points at wrong include paths; pkg-config is right).
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
if(MB_BUILD_TESTS)
  find_package(GTest CONFIG REQUIRED)
  # A local HTTP server for the network tests; its defines must match the library's build.
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
if(MB_BUILD_BENCH)
  find_package(benchmark CONFIG REQUIRED)
endif()
# Navigation: Recast / Detour ship neither CMake nor pkg-config files.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
find_library(DETOUR_CROWD_LIBRARY DetourCrowd REQUIRED)
add_library(mb_recast INTERFACE)
target_include_directories(mb_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(mb_recast INTERFACE ${DETOUR_CROWD_LIBRARY} ${DETOUR_LIBRARY} ${RECAST_LIBRARY})
