#include "Unit5.h"
