# qn_folder_library(target folder [RECURSE]): a static library of every source file directly in
# the folder, or with RECURSE in the folder and all its subfolders. Headers are found from the
# repository root ("foundation/str_buf.h"). A folder without sources yet gets an empty one, so
# that the link graph is complete from the start.
function(qn_folder_library target folder)
  if("RECURSE" IN_LIST ARGN)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/*.cpp")
  else()
    file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/*.cpp")
  endif()
  if(NOT sources)
    string(MAKE_C_IDENTIFIER "${folder}" id)
    set(sources "${CMAKE_BINARY_DIR}/empty/${id}.cpp")
    file(WRITE "${sources}" "// ${folder} has no sources yet\n")
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()
