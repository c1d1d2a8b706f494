#include "context/u_dmCon.h"
#include "core/Failure.h"
