#include "infopanel.h"
