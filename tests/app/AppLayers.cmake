# The layer rule of app/, read from the sources' own #include lines:
#   1. nothing under app/common includes a header of app/api, app/wiring, app/program or of an area;
#   2. an area includes no other area's header, except that a scene area may include a shared feature's.
# Every top folder of app/ is an area except common, api, master, codecs, wiring and program, so a new area is
# checked as soon as its folder exists. A shared feature (a feature used by several scenes, such as the ads, the
# news and the account dialogs) declares itself with client_shared_area() in its CMakeLists.txt; a shared feature
# includes no other area either.
#
# cmake -DROOT=<source tree> -DSHARED_AREAS=<area>,<area>,... -P AppLayers.cmake
# Fails with one line per offending include.

cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
  message(FATAL_ERROR "AppLayers.cmake: ROOT (the source tree) is not set")
endif()
string(REPLACE "," ";" shared "${SHARED_AREAS}")
set(below_areas common api master codecs wiring program)
set(above_common api wiring program)

file(GLOB tops RELATIVE ${ROOT}/app LIST_DIRECTORIES true ${ROOT}/app/*)
set(areas)
foreach(top IN LISTS tops)
  if(IS_DIRECTORY ${ROOT}/app/${top} AND NOT top IN_LIST below_areas)
    list(APPEND areas ${top})
  endif()
endforeach()
foreach(area IN LISTS shared)
  if(NOT area IN_LIST areas)
    message(FATAL_ERROR "AppLayers.cmake: the shared feature '${area}' is not a top folder of app/")
  endif()
endforeach()

file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/app/*.h ${ROOT}/app/*.cpp)
list(SORT sources)
set(faults)
foreach(source IN LISTS sources)
  string(REGEX MATCH "^app/([^/]+)/" in_folder "${source}")
  if(NOT in_folder)
    continue()  # a file at the top of app/ (the program's main)
  endif()
  set(from ${CMAKE_MATCH_1})
  set(from_common FALSE)
  set(from_area FALSE)
  if(from STREQUAL "common")
    set(from_common TRUE)
  elseif(from IN_LIST areas)
    set(from_area TRUE)
  else()
    continue()
  endif()
  file(STRINGS ${ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"app/[^/\"]+/")
  foreach(line IN LISTS includes)
    string(REGEX MATCH "\"(app/([^/\"]+)/[^\"]*)\"" found "${line}")
    set(header ${CMAKE_MATCH_1})
    set(to ${CMAKE_MATCH_2})
    if(from_common)
      if(to IN_LIST above_common OR to IN_LIST areas)
        list(APPEND faults "${source} includes ${header}: app/common stands below app/api and every area")
      endif()
    elseif(to IN_LIST areas AND NOT to STREQUAL from)
      if(from IN_LIST shared)
        list(APPEND faults "${source} includes ${header}: a shared feature includes no other area")
      elseif(NOT to IN_LIST shared)
        list(APPEND faults "${source} includes ${header}: an area never includes another area's header")
      endif()
    endif()
  endforeach()
endforeach()

list(LENGTH sources checked)
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "app/ layer rule broken:\n  ${text}")
endif()
message(STATUS "app/ layer rule holds: ${checked} files; areas ${areas}; shared features ${shared}")
