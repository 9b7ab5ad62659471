# brindel::version: the header brindel_version.h with the project's version, generated into
# the build tree, so every program, man page and test takes the version from project().
configure_file(${CMAKE_CURRENT_LIST_DIR}/brindel_version.h.in
               ${PROJECT_BINARY_DIR}/generated/brindel_version.h @ONLY)
add_library(brindel_version INTERFACE)
add_library(brindel::version ALIAS brindel_version)
target_include_directories(brindel_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
