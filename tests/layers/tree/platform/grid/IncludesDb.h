#include "db/Query.h"
