// SPDX-License-Identifier: MIT

// Systems without a limit of open files to raise (Windows): nothing to set up.

#include "descriptors.h"

namespace app::startup {

bool setUpDescriptors()
{
    return true;
}

int tooFewOpenFiles()
{
    return 1;
}

} // namespace app::startup
