# Fails when a feature's QML writes a colour of its own instead of taking it
# from AppTheme, where every colour has its light and dark value.
# Usage: cmake -DSOURCE_DIR=<src/app> -P check_qml_colours.cmake
file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/features/*.qml")
set(violations "")
foreach(qml IN LISTS files)
  file(STRINGS "${SOURCE_DIR}/${qml}" lines REGEX "\"#[0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]+\"")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    list(APPEND violations "${qml}: ${line}")
  endforeach()
endforeach()
if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "Colours not from AppTheme:\n  ${text}")
endif()
