#include "bevelpanel.h"
