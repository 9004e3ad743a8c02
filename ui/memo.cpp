#include "memo.h"
