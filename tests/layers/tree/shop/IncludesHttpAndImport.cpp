#include "http/Client.h"
#include "import/u_fCartoviaImportCmdC.h"
