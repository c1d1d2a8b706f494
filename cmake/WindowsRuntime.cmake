# The DLLs that Windows programs need beside them, found by reading their imports with objdump
# (MinGW-w64's binutils), never from a list kept by hand. Used when configuring (the build
# folder's programs) and by the installation (the installer's contents), so it takes everything
# as arguments.
#
# wc_windows_runtime(<out-var> OBJDUMP <tool> SYSTEM_LIBRARIES <dir> FILES <file>... DIRECTORIES <dir>...)
# Sets <out-var> to the DLLs that FILES import, directly or through one another, found in
# DIRECTORIES. A DLL in none of them is Windows' own when MinGW-w64 has an import library for it
# in SYSTEM_LIBRARIES (lib<name>.a); any other is an error. Windows matches DLL names without
# regard to case, so this does too (CMake's file(GET_RUNTIME_DEPENDENCIES) looks for them in lower
# case, which a Linux file system does not find).
cmake_policy(VERSION 3.25) # also when an installation script includes this file
function(wc_windows_runtime out)
    cmake_parse_arguments(ARG "" "OBJDUMP;SYSTEM_LIBRARIES" "FILES;DIRECTORIES" ${ARGN})
    foreach(dir IN LISTS ARG_DIRECTORIES)
        file(GLOB dlls LIST_DIRECTORIES false "${dir}/*.dll")
        foreach(dll IN LISTS dlls)
            get_filename_component(name "${dll}" NAME)
            string(TOLOWER "${name}" key)
            if(NOT DEFINED wc_dll_${key})
                set(wc_dll_${key} "${dll}")
            endif()
        endforeach()
    endforeach()
    set(pending ${ARG_FILES})
    set(seen "")
    set(found "")
    while(pending)
        list(POP_FRONT pending file)
        execute_process(COMMAND "${ARG_OBJDUMP}" -p "${file}" OUTPUT_VARIABLE dump COMMAND_ERROR_IS_FATAL ANY)
        string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
        foreach(import IN LISTS imports)
            string(REGEX REPLACE "^DLL Name: *" "" name "${import}")
            string(STRIP "${name}" name)
            string(TOLOWER "${name}" key)
            if(key IN_LIST seen)
                continue()
            endif()
            list(APPEND seen "${key}")
            string(REGEX REPLACE "\\.dll$" "" base "${key}")
            if(DEFINED wc_dll_${key})
                list(APPEND found "${wc_dll_${key}}")
                list(APPEND pending "${wc_dll_${key}}")
            elseif(NOT key MATCHES "^(api|ext)-ms-" AND NOT EXISTS "${ARG_SYSTEM_LIBRARIES}/lib${base}.a")
                message(FATAL_ERROR "${name}, imported by ${file}, is in none of: ${ARG_DIRECTORIES}")
            endif()
        endforeach()
    endwhile()
    set(${out} "${found}" PARENT_SCOPE)
endfunction()
