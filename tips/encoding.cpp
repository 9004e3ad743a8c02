#include "encoding.h"

// TODO: implementation in progress
