# The game layer: one folder per subsystem, all in one library. Game code sees
# platform/ headers and its own, never a third-party engine library directly.
set(MB_GAME_FOLDERS flow field combat hero enemies economy shop screens monetization settings)
set(MB_GAME_SOURCES)
foreach(folder ${MB_GAME_FOLDERS})
  file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  list(APPEND MB_GAME_SOURCES ${folder_sources})
endforeach()
add_library(mb_game STATIC ${MB_GAME_SOURCES})
target_include_directories(mb_game PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(mb_game PUBLIC mb_platform mb_data PRIVATE mb_options)
