#include "catalogue.h"

// TODO: implementation in progress
