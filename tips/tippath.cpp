// SPDX-License-Identifier: MIT

// Where each tip's file is, and reading it for the text view.

#include "tips/files.h"

#include <string>

namespace tips {

std::string tipPath(TipNumber n)
{
    std::string path(tipFolderName);
    path += pathSeparator;
    path += "VNK";
    path += std::to_string(n);
    path += ".vnk";
    return path;
}

std::string loadTipText(TipNumber n, std::size_t limit)
{
    return readFile(tipPath(n), limit);
}

} // namespace tips
