#include "errorbox.h"
