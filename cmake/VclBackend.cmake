# Picks the class-library stand-in's backend: the sources under vcl/<backend>/
# and what they link. Qt 6 on Linux; a Win32 backend goes under vcl/win32/.
set(ZARBEL_VCL_BACKEND "qt" CACHE STRING "Backend of the class-library stand-in (qt)")
set_property(CACHE ZARBEL_VCL_BACKEND PROPERTY STRINGS qt)

if(ZARBEL_VCL_BACKEND STREQUAL "qt")
  find_package(Qt6 REQUIRED COMPONENTS Widgets DBus)
  set(VCL_BACKEND_LIBRARIES Qt6::Widgets Qt6::DBus)
else()
  message(FATAL_ERROR "No class-library backend '${ZARBEL_VCL_BACKEND}'")
endif()

file(GLOB VCL_BACKEND_SOURCES CONFIGURE_DEPENDS
  "${PROJECT_SOURCE_DIR}/vcl/${ZARBEL_VCL_BACKEND}/*.cpp")
