#include "files.h"

// TODO: implementation in progress
