# The sanitizer build (SPROUT_SANITIZE=ON, made by `./dev test` in build-asan): every target with
# AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer, any report fatal. With clang
# the code also carries libFuzzer's coverage hooks, so that the fuzz targets of the same build
# are guided by it. The run-time options and the leak suppressions come from ./dev.
include(CheckCXXCompilerFlag)
set(SPROUT_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_compile_options(${SPROUT_SANITIZERS})
add_link_options(-fsanitize=address,undefined)
# Tried as every target links: the sanitizers' run-time holds the hooks' defaults.
set(CMAKE_REQUIRED_LINK_OPTIONS -fsanitize=address,undefined)
check_cxx_compiler_flag(-fsanitize=fuzzer-no-link SPROUT_HAVE_FUZZER_COVERAGE)
unset(CMAKE_REQUIRED_LINK_OPTIONS)
if(SPROUT_HAVE_FUZZER_COVERAGE)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
