# The warnings every target of the project is built with: link
# zarbel_warnings (PRIVATE) to take them.
if(NOT TARGET zarbel_warnings)
  add_library(zarbel_warnings INTERFACE)
  target_compile_options(zarbel_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
endif()
