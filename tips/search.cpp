#include "search.h"

// TODO: implementation in progress
