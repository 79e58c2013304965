# Picks the class-library stand-in's backend: vcl/<backend>/ with its own
# CMakeLists.txt adds its sources, libraries and resources to zarbel_vcl and
# its test seam to zarbel_vcl_testing. Qt 6 on Linux, Win32 on Windows;
# "none" builds the shared part alone.
if(WIN32)
  set(zarbel_vcl_backend_default "win32")
else()
  set(zarbel_vcl_backend_default "qt")
endif()
set(ZARBEL_VCL_BACKEND "${zarbel_vcl_backend_default}" CACHE STRING "Backend of the class-library stand-in (qt, win32, none)")
set_property(CACHE ZARBEL_VCL_BACKEND PROPERTY STRINGS qt win32 none)

if(ZARBEL_VCL_BACKEND STREQUAL "qt")
  add_subdirectory(${PROJECT_SOURCE_DIR}/vcl/qt ${CMAKE_BINARY_DIR}/vcl/qt)
elseif(ZARBEL_VCL_BACKEND STREQUAL "win32")
  add_subdirectory(${PROJECT_SOURCE_DIR}/vcl/win32 ${CMAKE_BINARY_DIR}/vcl/win32)
elseif(NOT ZARBEL_VCL_BACKEND STREQUAL "none")
  message(FATAL_ERROR "No class-library backend '${ZARBEL_VCL_BACKEND}'")
endif()
