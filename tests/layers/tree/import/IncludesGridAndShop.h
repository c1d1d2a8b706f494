#include "grid/Grid.h"
#include "shop/u_fProc_Cartovia.h"
