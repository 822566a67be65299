# An install step, before any file is copied: notes the folders this install is about to create, so that
# removing it (uninstall.cmake) takes again exactly those that are empty then, never one that was there before.
# The record grows over repeated installs: a folder created by the first one stays its to remove.
# Staged installs (DESTDIR, the Debian package's among them) are left alone: their folders go with the stage.

if(NOT "$ENV{DESTDIR}" STREQUAL "")
    return()
endif()

if(CMAKE_INSTALL_COMPONENT)
    set(varnel_record "${varnel_folder_record_dir}/install_folders_${CMAKE_INSTALL_COMPONENT}.txt")
else()
    set(varnel_record "${varnel_folder_record_dir}/install_folders.txt")
endif()

set(varnel_created)
if(EXISTS "${varnel_record}")
    file(STRINGS "${varnel_record}" varnel_created)
endif()
foreach(varnel_destination IN LISTS varnel_install_destinations)
    if(NOT IS_ABSOLUTE "${varnel_destination}")
        set(varnel_destination "${CMAKE_INSTALL_PREFIX}/${varnel_destination}")
    endif()
    cmake_path(SET varnel_folder NORMALIZE "${varnel_destination}")
    string(REGEX REPLACE "(.)/+$" "\\1" varnel_folder "${varnel_folder}")
    while(NOT EXISTS "${varnel_folder}" AND NOT IS_SYMLINK "${varnel_folder}")
        list(APPEND varnel_created "${varnel_folder}")
        cmake_path(GET varnel_folder PARENT_PATH varnel_folder)
    endwhile()
endforeach()
list(REMOVE_DUPLICATES varnel_created)
list(SORT varnel_created)
list(JOIN varnel_created "\n" varnel_record_text)
file(WRITE "${varnel_record}" "${varnel_record_text}\n")
