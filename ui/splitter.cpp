#include "splitter.h"
