# cmake -DLIBRARY=path -P CheckExports.cmake: fails when the component exports a C++ symbol of
# its own. Hidden visibility leaves only the C entry points marked QN_EXPORT, the linker's own
# symbols and the standard library's template instances (std and __gnu_cxx, whose headers ask
# for default visibility).
execute_process(COMMAND nm -D --defined-only "${LIBRARY}" OUTPUT_VARIABLE listing
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "nm could not read ${LIBRARY}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(leaked)
foreach(line ${lines})
  string(REGEX REPLACE "^[0-9a-fA-F]* *[A-Za-z] " "" name "${line}")
  # A mangled name (_Z...) must lie in std or __gnu_cxx: vtables, typeinfo, guard variables
  # and static locals of their functions included. The type descriptors of function types
  # (_ZTIF, _ZTSF) are the undefined-behaviour sanitizer's, which exports them.
  if(name MATCHES "^_Z" AND NOT name MATCHES "^_Z(T[ISVHW]|GV)?Z?N?[KVR]*(St|9__gnu_cxx)"
     AND NOT name MATCHES "^_ZT[IS]F")
    list(APPEND leaked "${name}")
  endif()
endforeach()
if(leaked)
  list(JOIN leaked "\n  " text)
  message(FATAL_ERROR "exported without QN_EXPORT (c++filt reads the names):\n  ${text}")
endif()
