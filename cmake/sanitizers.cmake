# Two more ways to build the same tree, both used by scripts/test in build folders of their own:
#
#   -DVARNEL_SANITIZE=ON  every target with AddressSanitizer and UndefinedBehaviorSanitizer; the data and GUI
#                         tests then run under them through ctest, with the environment below.
#   -DVARNEL_FUZZ=ON      (clang) the data library instrumented for libFuzzer; build the target `fuzzers`.
option(VARNEL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(VARNEL_FUZZ "Build the libFuzzer targets (needs clang); build the target 'fuzzers'" OFF)

if(VARNEL_SANITIZE AND VARNEL_FUZZ)
    message(FATAL_ERROR "VARNEL_SANITIZE and VARNEL_FUZZ are separate builds; the fuzz build is sanitized anyway")
endif()

if(VARNEL_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

if(VARNEL_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "The fuzz build needs clang: -DCMAKE_CXX_COMPILER=clang++-14")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

# Qt and fontconfig keep some allocations for the life of the process by design; the suppressions name only
# those libraries, so a leak in the editor's own code still fails its test.
set(VARNEL_LSAN_SUPPRESSIONS ${CMAKE_CURRENT_LIST_DIR}/../tests/sanitizers/lsan.supp)
set(VARNEL_SANITIZER_ENVIRONMENT
    "ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    # use_tls=0: the leak checker of this compiler crashes at exit, now and then, walking the thread-local
    # blocks of modules loaded at run time (it reads a bogus address there). Without them as roots it can only
    # report more, never less; what it then reports of the libraries below is suppressed by name.
    "LSAN_OPTIONS=suppressions=${VARNEL_LSAN_SUPPRESSIONS}:print_suppressions=0:use_tls=0")
