# Fails when QML under src/app holds an id as `int`: the service's ids need 64
# bits and a QML int has 32, so a larger id would silently name another item.
# Ids in QML are a double-backed number (exact to 2^53) or a string.
# Catches `property int fooId` / `property int id` (required, readonly or not;
# Id, ID or _id) and typed function parameters such as `function open(id: int)`.
# Usage: cmake -DSOURCE_DIR=<src/app> -P check_qml_ids.cmake
set(name "([A-Za-z0-9_]*[a-z0-9](Id|ID)|[A-Za-z0-9_]*_(id|Id|ID)|[iI][dD])")
set(as_property "property[ \t]+int[ \t]+${name}([^A-Za-z0-9_]|$)")
set(as_parameter "[(,][ \t]*${name}[ \t]*:[ \t]*int([^A-Za-z0-9_]|$)")
file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.qml")
set(violations "")
foreach(qml IN LISTS files)
  file(STRINGS "${SOURCE_DIR}/${qml}" lines REGEX "${as_property}|${as_parameter}")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    list(APPEND violations "${qml}: ${line}")
  endforeach()
endforeach()
if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "Ids held as a 32-bit int in QML (use double or string):\n  ${text}")
endif()
