#include "tiplist.h"
