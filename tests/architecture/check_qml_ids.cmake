# Fails when QML under src/app holds an id as `int`: the service's ids need 64
# bits and a QML int has 32, so a larger id would silently name another item.
# Ids in QML are a double-backed number (exact to 2^53) or a string.
# Catches `property int fooId` / `property int id` (required, readonly or not;
# Id, ID or _id), and the same names as `int` parameters of a function
# (`function open(id: int)`) or a signal (`signal chosen(int qsetId)`).
# Usage: cmake -DSOURCE_DIR=<src/app> -P check_qml_ids.cmake
set(name "([A-Za-z0-9_]*[a-z0-9](Id|ID)|[A-Za-z0-9_]*_(id|Id|ID)|[iI][dD])")
set(as_property "property[ \t]+int[ \t]+${name}([^A-Za-z0-9_]|$)")
set(as_parameter "[(,][ \t]*${name}[ \t]*:[ \t]*int([^A-Za-z0-9_]|$)")
set(as_signal "signal[ \t].*[(,][ \t]*int[ \t]+${name}[ \t]*[,)]")
file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.qml")
set(violations "")
foreach(qml IN LISTS files)
  # One pattern at a time: CMake's regular expressions hold few groups.
  foreach(pattern IN ITEMS "${as_property}" "${as_parameter}" "${as_signal}")
    file(STRINGS "${SOURCE_DIR}/${qml}" lines REGEX "${pattern}")
    foreach(line IN LISTS lines)
      string(STRIP "${line}" line)
      list(APPEND violations "${qml}: ${line}")
    endforeach()
  endforeach()
endforeach()
if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "Ids held as a 32-bit int in QML (use double or string):\n  ${text}")
endif()
