# The layer check run on a small tree of its own: it fails, names every include against the
# layers and none of those that go down, and leaves no stamp.
#   cmake -DCHECK=.../CheckLayers.cmake -DTREE=... -DSTAMP=... -P CheckLayersTest.cmake
file(REMOVE "${STAMP}")
execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${TREE} -DSTAMP=${STAMP} -P "${CHECK}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
set(refused
    "platform/core/IncludesDb.h: #include \"db/Connection.h\""
    "platform/grid/IncludesDb.h: #include \"db/Query.h\""
    "platform/db/IncludesCoreAndContext.cpp: #include \"context/u_dmCon.h\""
    "shop/IncludesHttpAndImport.cpp: #include \"import/u_fCartoviaImportCmdC.h\""
    "context/PromotesLoginWidget.ui:    <header>login/u_frmLogin.h</header>")
set(allowed
    "platform/db/IncludesCoreAndContext.cpp: #include \"core/Failure.h\""
    "shop/IncludesHttpAndImport.cpp: #include \"http/Client.h\""
    "import/IncludesGridAndShop.h"
    "app/PromotesImportWidget.ui")

set(faults "")
if(result EQUAL 0)
    string(APPEND faults "\n  the check passed")
endif()
if(EXISTS "${STAMP}")
    string(APPEND faults "\n  the check left its stamp")
endif()
foreach(line IN LISTS refused)
    string(FIND "${output}" "${line}" at)
    if(at EQUAL -1)
        string(APPEND faults "\n  not named: ${line}")
    endif()
endforeach()
foreach(line IN LISTS allowed)
    string(FIND "${output}" "${line}" at)
    if(NOT at EQUAL -1)
        string(APPEND faults "\n  named although allowed: ${line}")
    endif()
endforeach()
if(faults)
    message(FATAL_ERROR "The layer check went wrong:${faults}\nIts output:\n${output}")
endif()
