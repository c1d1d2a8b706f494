# Fails when a folder includes a header of a folder above it or beside it, in its code or as the
# header of a widget promoted in one of its Qt Designer forms. The folders build on one another in
# one direction: platform/core at the bottom; the other platform libraries on core alone; then the
# system's folders, each of which may use any platform library.
#   cmake -DSOURCE_DIR=... -DSTAMP=... -P CheckLayers.cmake
cmake_minimum_required(VERSION 3.25)
set(platform_folders core db http memtable grid ui)
set(system_folders context login shop import app)

set(allowed_core "")
foreach(library IN ITEMS db http memtable grid ui)
    set(allowed_${library} core)
endforeach()
set(allowed_context ${platform_folders})
set(allowed_login ${platform_folders} context)
set(allowed_shop ${platform_folders} context)
set(allowed_import ${platform_folders} context shop)
set(allowed_app ${platform_folders} context login shop import)

set(violations "")
foreach(folder IN LISTS platform_folders system_folders)
    set(path "${SOURCE_DIR}/${folder}")
    if(folder IN_LIST platform_folders)
        set(path "${SOURCE_DIR}/platform/${folder}")
    endif()
    file(GLOB_RECURSE sources "${path}/*.h" "${path}/*.cpp" "${path}/*.ui")
    foreach(source IN LISTS sources)
        file(STRINGS "${source}" includes REGEX "^[ \t]*(#[ \t]*include[ \t]*\"|<header>)[a-z]+/")
        foreach(line IN LISTS includes)
            string(REGEX MATCH "(\"|<header>)([a-z]+)/" _ "${line}")
            set(target "${CMAKE_MATCH_2}")
            if((target IN_LIST platform_folders OR target IN_LIST system_folders)
               AND NOT target STREQUAL folder AND NOT target IN_LIST allowed_${folder})
                file(RELATIVE_PATH where "${SOURCE_DIR}" "${source}")
                string(APPEND violations "\n  ${where}: ${line}")
            endif()
        endforeach()
    endforeach()
endforeach()
if(violations)
    message(FATAL_ERROR "Includes against the direction of the layers (platform: core, then db, http, "
                        "memtable, grid and ui beside one another; context, login and shop, import, app):"
                        "${violations}")
endif()
file(TOUCH "${STAMP}")
