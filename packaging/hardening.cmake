# The hardening Debian builds its own packages with (stack protector, fortified functions, format checks,
# read-only relocations, immediate binding), as dpkg-buildflags gives it, for the build the package is made
# from. The build type keeps choosing optimisation and debug information, and the path mapping that makes
# Debian's own builds reproducible is left out, so that a debugger still finds the sources. Debug builds get
# no fortified functions: they need optimisation.

find_program(VARNEL_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT VARNEL_DPKG_BUILDFLAGS)
    message(STATUS "No dpkg-buildflags (dpkg-dev): building without Debian's hardening flags")
    return()
endif()

set(varnel_hardening_options "hardening=+all $ENV{DEB_BUILD_MAINT_OPTIONS}")
set(varnel_hardening_flags)
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=${varnel_hardening_options}"
                ${VARNEL_DPKG_BUILDFLAGS} --get ${kind}
        WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
        OUTPUT_VARIABLE varnel_flags OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE varnel_status)
    if(NOT varnel_status EQUAL 0)
        message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed (${varnel_status})")
    endif()
    separate_arguments(varnel_flags UNIX_COMMAND "${varnel_flags}")
    list(FILTER varnel_flags EXCLUDE REGEX "^-(O.*|g.*|ffile-prefix-map=.*|fdebug-prefix-map=.*)$")
    if(kind STREQUAL "LDFLAGS")
        add_link_options(${varnel_flags})
    else()
        foreach(flag IN LISTS varnel_flags)
            if(flag MATCHES "^-D_FORTIFY_SOURCE")
                add_compile_options($<$<NOT:$<CONFIG:Debug>>:${flag}>)
            else()
                add_compile_options(${flag})
            endif()
        endforeach()
    endif()
    list(APPEND varnel_hardening_flags ${varnel_flags})
endforeach()
list(JOIN varnel_hardening_flags " " varnel_hardening_flags)
message(STATUS "Hardening from dpkg-buildflags: ${varnel_hardening_flags}")
