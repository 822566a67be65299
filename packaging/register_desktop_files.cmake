# An install step, after every file is copied: tells the desktop's databases under the install's prefix about
# the file type and the menu entry, as the triggers of shared-mime-info and desktop-file-utils do for a
# package. A failure here is a warning, not an error: the files are in place by now, and an error would stop
# the install before CMake writes the list of them that removing them needs.

if(NOT "$ENV{DESTDIR}" STREQUAL "")
    return()
endif()

foreach(varnel_database mime applications)
    if(varnel_database STREQUAL "mime")
        set(varnel_folder "${varnel_mime_dir}")
        set(varnel_tool update-mime-database)
        set(varnel_options)
        set(varnel_what "the .nes file type")
    else()
        set(varnel_folder "${varnel_applications_dir}")
        set(varnel_tool update-desktop-database)
        set(varnel_options -q)
        set(varnel_what "the menu entry's file types")
    endif()
    if(NOT IS_ABSOLUTE "${varnel_folder}")
        set(varnel_folder "${CMAKE_INSTALL_PREFIX}/${varnel_folder}")
    endif()
    find_program(varnel_tool_path ${varnel_tool} NO_CACHE)
    if(NOT varnel_tool_path)
        message(STATUS "No ${varnel_tool} on this system: ${varnel_what} in ${varnel_folder} are not registered")
        continue()
    endif()
    message(STATUS "Registering ${varnel_what}: ${varnel_tool} ${varnel_folder}")
    execute_process(COMMAND "${varnel_tool_path}" ${varnel_options} "${varnel_folder}"
                    RESULT_VARIABLE varnel_status)
    if(NOT varnel_status EQUAL 0)
        message(WARNING "${varnel_tool} ${varnel_folder} failed (${varnel_status}): file managers may not "
                        "offer the editor for .nes images until the database is updated")
    endif()
    unset(varnel_tool_path)
endforeach()
