# Compiler and linker settings that hold for every target.

set(CMAKE_C_STANDARD 11)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
set(CMAKE_OPTIMIZE_DEPENDENCIES ON)

set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_DEBUG "-gline-tables-only -D_GLIBCXX_ASSERTIONS")

# One set of code-generation flags for all targets, so that they can share precompiled headers.
add_compile_options(-fPIC -fvisibility=hidden -ffp-contract=off "SHELL:-Xclang -fno-pch-timestamp")
add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers)
add_link_options(-fuse-ld=mold)
# Libraries optimised as one program hold bitcode, which every program that links them must compile too.
add_link_options($<$<CONFIG:Release>:-flto=thin>)
include_directories(${PROJECT_SOURCE_DIR})

set(SALVENT_SANITIZERS "" CACHE STRING "The list given to -fsanitize")
if(SALVENT_SANITIZERS)
  add_compile_options(-fsanitize=${SALVENT_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${SALVENT_SANITIZERS})
endif()

find_program(CCACHE ccache)
if(CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_SLOPPINESS=pch_defines,time_macros ${CCACHE})
endif()

# The program folder, laid out as delivered.
set(SALVENT_PROGRAM_FOLDER ${PROJECT_BINARY_DIR}/bin)
