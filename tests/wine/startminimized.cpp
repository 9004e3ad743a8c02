// SPDX-License-Identifier: MIT

// Starts a program as a shortcut set to run minimized does, with the show request "minimized without
// activating" in its start-up information, waits for it and ends with its exit status.
//
//   startminimized PROGRAM

#include <string>
#include <windows.h>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    std::string command = std::string("\"") + argv[1] + "\"";
    STARTUPINFOA info{};
    info.cb = sizeof info;
    info.dwFlags = STARTF_USESHOWWINDOW;
    info.wShowWindow = SW_SHOWMINNOACTIVE;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &info,
                        &process))
        return 1;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return int(status);
}
