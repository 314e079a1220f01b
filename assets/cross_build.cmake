# The assets of a cross build: those of a native build of the same sources (SPROUT_NATIVE_BUILD),
# whose pipeline runs its programs on this machine. The build's assets/, generated/ and promo/
# (the sample promotion pictures, drawn from the assets) are links to that build's, so that the
# program finds its assets beside it and the scripts that run it see the tree of a native build.
# Every build first brings the native build's files up to date.

set(SPROUT_NATIVE_BUILD "" CACHE PATH "The native build folder whose assets this cross build uses")
if(NOT SPROUT_NATIVE_BUILD)
  message(FATAL_ERROR "a cross build takes its assets from a native build: set SPROUT_NATIVE_BUILD "
                      "to a build folder of these sources (./dev arm64 does)")
endif()
get_filename_component(native "${SPROUT_NATIVE_BUILD}" ABSOLUTE BASE_DIR "${CMAKE_SOURCE_DIR}")
load_cache("${native}" READ_WITH_PREFIX native_ CMAKE_HOME_DIRECTORY CMAKE_TOOLCHAIN_FILE)
if(NOT native_CMAKE_HOME_DIRECTORY STREQUAL CMAKE_SOURCE_DIR OR native_CMAKE_TOOLCHAIN_FILE)
  message(FATAL_ERROR "SPROUT_NATIVE_BUILD: ${native} is not a native build folder of ${CMAKE_SOURCE_DIR}")
endif()

set(SPROUT_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
foreach(folder assets generated promo)
  file(CREATE_LINK "${native}/${folder}" "${CMAKE_BINARY_DIR}/${folder}" SYMBOLIC)
endforeach()

add_custom_target(sprout_assets ALL
  COMMAND "${CMAKE_COMMAND}" -E env --unset=MAKEFLAGS
          "${CMAKE_COMMAND}" --build "${native}" --target sprout_assets sprout_content sprout_promo_content
  COMMENT "Bringing the native build's assets up to date (${native})"
  VERBATIM)
add_custom_target(sprout_content)
add_dependencies(sprout_content sprout_assets)
