# The built-in resources: every file under resources/ is compiled into the table that
# platform/system/resources.cpp searches. A file's resource name is its file name without the
# extension ("IDR_EN.xml" is IDR_EN); its type is that of its folder: resources/html holds the
# RT_HTML (23) texts, resources/bitmap the RT_BITMAP (2) and resources/icon the RT_ICON (3) pictures
# by their numeric id ("341.png" is bitmap 341).
file(GLOB_RECURSE QN_RESOURCE_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/resources/*")
set(QN_RESOURCE_CPP "${CMAKE_BINARY_DIR}/generated/resource_table.cpp")
add_custom_command(
  OUTPUT "${QN_RESOURCE_CPP}"
  COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR}/resources -DOUT=${QN_RESOURCE_CPP}
          -P ${CMAKE_SOURCE_DIR}/cmake/EmbedResources.cmake
  DEPENDS ${QN_RESOURCE_FILES} ${CMAKE_SOURCE_DIR}/cmake/EmbedResources.cmake
  COMMENT "Embedding resources")
add_library(qn_resources STATIC "${QN_RESOURCE_CPP}")
target_include_directories(qn_resources PUBLIC ${CMAKE_SOURCE_DIR})
