# The package's documents: the copyright, the changelog and the man page, the last two compressed as Debian
# wants them. Sets copyright_file, changelog_gz and man_page_gz for the install rules.

find_program(VARNEL_GZIP gzip REQUIRED)

# A release is told in the changelog before it is built: a package whose version the changelog does not
# name would ship history that ends one release early.
file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/changelog.in changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^varnel-dungeon-editor \\(([^)]+)\\)")
    message(FATAL_ERROR "packaging/changelog.in does not begin with a Debian changelog entry")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "packaging/changelog.in tells version ${CMAKE_MATCH_1} last, but the project is "
                        "${PROJECT_VERSION}: add an entry for ${PROJECT_VERSION} at its top")
endif()

set(copyright_file ${CMAKE_CURRENT_BINARY_DIR}/copyright)
configure_file(copyright.in ${copyright_file} @ONLY)
set(changelog_file ${CMAKE_CURRENT_BINARY_DIR}/changelog)
configure_file(changelog.in ${changelog_file} @ONLY)
set(man_page ${CMAKE_CURRENT_BINARY_DIR}/varnel-dungeon-editor.1)
configure_file(varnel-dungeon-editor.1.in ${man_page} @ONLY)

# A native package's changelog is changelog.gz (changelog.Debian.gz belongs to a package of another's work).
set(changelog_gz ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
set(man_page_gz ${man_page}.gz)
foreach(pair "${changelog_file}|${changelog_gz}" "${man_page}|${man_page_gz}")
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 plain)
    list(GET pair 1 packed)
    add_custom_command(OUTPUT ${packed}
        COMMAND ${VARNEL_GZIP} -9 -n -c ${plain} > ${packed}.part
        COMMAND ${CMAKE_COMMAND} -E rename ${packed}.part ${packed}
        DEPENDS ${plain}
        COMMENT "Compressing ${plain}")
endforeach()
add_custom_target(package_docs ALL DEPENDS ${changelog_gz} ${man_page_gz})
