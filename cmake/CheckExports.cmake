# cmake -DLIBRARY=path -P CheckExports.cmake: fails when the component exports a C++ symbol of
# its own. Hidden visibility leaves only the C entry points marked QN_EXPORT, the linker's own
# symbols and the standard library's template instances (whose headers ask for default
# visibility).
execute_process(COMMAND nm -DC --defined-only "${LIBRARY}" OUTPUT_VARIABLE listing
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "nm could not read ${LIBRARY}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(leaked)
foreach(line ${lines})
  string(REGEX REPLACE "^[0-9a-fA-F]+ [A-Za-z] " "" name "${line}")
  if(name MATCHES "::|\\(" AND NOT name MATCHES "^([A-Za-z_ ]+ )?std::")
    list(APPEND leaked "${name}")
  endif()
endforeach()
if(leaked)
  list(JOIN leaked "\n  " text)
  message(FATAL_ERROR "exported without QN_EXPORT:\n  ${text}")
endif()
