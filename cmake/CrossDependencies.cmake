# The outside libraries for a cross build. The host's header-only libraries (nlohmann-json, glm) are
# seen through a folder of their own, so the host's C library headers beside them in /usr/include
# never shadow the target's; GoogleTest is built for the target from Debian's source package.

set(GAME_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${GAME_HOST_HEADERS})
foreach(dir nlohmann glm)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: tools/setup.sh installs the host's header-only libraries")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${GAME_HOST_HEADERS}/${dir} SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${GAME_HOST_HEADERS})
add_library(glm::glm INTERFACE IMPORTED)
set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${GAME_HOST_HEADERS})

find_package(Threads REQUIRED)

set(GAME_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources (Debian's libgtest-dev)")
if(NOT EXISTS ${GAME_GTEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "${GAME_GTEST_SOURCE} holds no GoogleTest sources: tools/setup.sh installs libgtest-dev")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${GAME_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
# Its CMake files name the targets GTest::gtest and GTest::gtest_main, as the host's package does. Its
# own code is not held to this project's warnings-as-errors.
target_compile_options(gtest PRIVATE -Wno-error)
target_compile_options(gtest_main PRIVATE -Wno-error)
