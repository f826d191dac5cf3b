# Fails when a file reaches past a feature's front door:
# - nothing but app/ (and main) includes app/;
# - core/, shared/ and l10n/ include no feature;
# - a feature includes another feature's data/, domain/,
#   presentation/providers/ and presentation/front/ only, never its pages,
#   widgets or page controllers.
# Usage: cmake -DSOURCE_DIR=<src/app> -P check_includes.cmake
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
set(violations "")
foreach(source IN LISTS sources)
  if(source MATCHES "^app/" OR source MATCHES "^main\\.")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  string(REGEX MATCH "^features/([^/]+)/" in_feature "${source}")
  set(own_feature "${CMAKE_MATCH_1}")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" header "${line}")
    set(reason "")
    if(header MATCHES "^app/")
      set(reason "includes the app")
    elseif(header MATCHES "^features/([^/]+)/(.*)$")
      set(target_feature "${CMAKE_MATCH_1}")
      set(rest "${CMAKE_MATCH_2}")
      if(NOT in_feature)
        set(reason "core, shared and l10n include no feature")
      elseif(NOT target_feature STREQUAL own_feature
             AND NOT rest MATCHES "^(data|domain|presentation/providers|presentation/front)/")
        set(reason "reaches past the ${target_feature} feature's front door")
      endif()
    endif()
    if(reason)
      list(APPEND violations "${source}: #include \"${header}\" (${reason})")
    endif()
  endforeach()
endforeach()
if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "Forbidden includes:\n  ${text}")
endif()
list(LENGTH sources count)
message(STATUS "Includes respect the front doors (${count} files).")
