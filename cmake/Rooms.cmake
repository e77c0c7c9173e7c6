# One static library per room of src/, in the order of SAFFRON_ROOMS (bottom first). Each room's
# include root is ${SAFFRON_ROOM_ROOTS}/<room>: links named after the room itself and every room
# below it, pointing at their folders under src/. Nothing else is on a room's include path, so
# `#include "menu/Menu.h"` from the restaurant, or any other include upwards, is a build error.
set(SAFFRON_ROOM_ROOTS ${CMAKE_BINARY_DIR}/rooms)

# A folder of src/ outside the order would be left out of the build without a word.
file(GLOB _folders LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/src/*)
foreach(folder ${_folders})
  if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/src/${folder} AND NOT folder IN_LIST SAFFRON_ROOMS)
    message(FATAL_ERROR "src/${folder} is not in SAFFRON_ROOMS: give it its place in the room order")
  endif()
endforeach()
set(_below "")
foreach(room ${SAFFRON_ROOMS})
  set(_root ${SAFFRON_ROOM_ROOTS}/${room})
  file(REMOVE_RECURSE ${_root})
  file(MAKE_DIRECTORY ${_root})
  foreach(seen ${_below} ${room})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${seen} ${_root}/${seen} SYMBOLIC)
  endforeach()

  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${room}/*.cpp)
  list(REMOVE_ITEM _src ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
  if(_src)
    add_library(saffron_${room} STATIC ${_src})
    target_include_directories(saffron_${room} PRIVATE ${_root})
    set(_scope PUBLIC)
  else()
    # A room with no code yet (its README holds the plan) still takes its place in the order.
    add_library(saffron_${room} INTERFACE)
    set(_scope INTERFACE)
  endif()
  if(_last)
    target_link_libraries(saffron_${room} ${_scope} saffron_${_last})
  endif()
  set(_last ${room})
  list(APPEND _below ${room})
endforeach()
unset(_last)

list(JOIN SAFFRON_ROOMS "," _rooms)
add_custom_target(saffron_room_check
  COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/src -DROOMS=${_rooms}
          -P ${CMAKE_CURRENT_LIST_DIR}/CheckRooms.cmake
  COMMENT "Checking that every include points down the room order" VERBATIM)
add_dependencies(saffron_engine saffron_room_check)
