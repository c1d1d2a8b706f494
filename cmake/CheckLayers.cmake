# Fails when a folder includes a header of a folder above it, in its code or as the header of a
# widget promoted in one of its Qt Designer forms. The system's folders build on one another in
# one direction; the platform layers stand below all of them.
#   cmake -DSOURCE_DIR=... -DSTAMP=... -P CheckLayers.cmake
cmake_minimum_required(VERSION 3.25)
set(system_folders context login shop import app)
set(allowed_context "")
set(allowed_login context)
set(allowed_shop context)
set(allowed_import context shop)
set(allowed_app context login shop import)
set(allowed_platform "")

set(violations "")
foreach(folder IN LISTS system_folders ITEMS platform)
    file(GLOB_RECURSE sources "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp"
         "${SOURCE_DIR}/${folder}/*.ui")
    foreach(source IN LISTS sources)
        file(STRINGS "${source}" includes REGEX "^[ \t]*(#[ \t]*include[ \t]*\"|<header>)[a-z]+/")
        foreach(line IN LISTS includes)
            string(REGEX MATCH "(\"|<header>)([a-z]+)/" _ "${line}")
            set(target "${CMAKE_MATCH_2}")
            if(target IN_LIST system_folders AND NOT target STREQUAL folder
               AND NOT target IN_LIST allowed_${folder})
                file(RELATIVE_PATH where "${SOURCE_DIR}" "${source}")
                string(APPEND violations "\n  ${where}: ${line}")
            endif()
        endforeach()
    endforeach()
endforeach()
if(violations)
    message(FATAL_ERROR "Includes against the direction of the layers (platform, context, login and shop, import, app):${violations}")
endif()
file(TOUCH "${STAMP}")
