# Picks the class-library stand-in's backend: vcl/<backend>/ with its own
# CMakeLists.txt adds its sources, libraries and resources to zarbel_vcl and
# its test seam to zarbel_vcl_testing. Qt 6 on Linux; a Win32
# backend goes under vcl/win32/. "none" builds the shared part alone, as
# the Windows build does until its backend exists.
if(WIN32)
  set(zarbel_vcl_backend_default "none")
else()
  set(zarbel_vcl_backend_default "qt")
endif()
set(ZARBEL_VCL_BACKEND "${zarbel_vcl_backend_default}" CACHE STRING "Backend of the class-library stand-in (qt, none)")
set_property(CACHE ZARBEL_VCL_BACKEND PROPERTY STRINGS qt none)

if(ZARBEL_VCL_BACKEND STREQUAL "qt")
  add_subdirectory(${PROJECT_SOURCE_DIR}/vcl/qt ${CMAKE_BINARY_DIR}/vcl/qt)
elseif(NOT ZARBEL_VCL_BACKEND STREQUAL "none")
  message(FATAL_ERROR "No class-library backend '${ZARBEL_VCL_BACKEND}'")
endif()
