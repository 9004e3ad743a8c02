// SPDX-License-Identifier: MIT

#include "commandline.h"

#include "console.h"
#include "tips/files.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace app::startup {

namespace {

namespace fs = std::filesystem;

constexpr const char* programName = "varnok";

int usageError(const std::string& message)
{
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", programName, message.c_str(),
                 programName);
    return 2;
}

/// Writes \a text on standard output and flushes it there: 0, or, when it could not be written (a full disk,
/// a closed output), 1 after the message the standard tools give.
int answer(const std::string& text)
{
    if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "%s: write error: %s\n", programName, std::strerror(errno));
        return 1;
    }
    return 0;
}

int folderError(const std::string& given, const char* what, const std::string& detail = {})
{
    std::fprintf(stderr, "%s: \"%s\" %s%s%s\n", programName, given.c_str(), what, detail.empty() ? "" : ": ",
                 detail.c_str());
    return 2;
}

/// The folder a path given on the command line stands for: the path itself, or for a file named
/// "Lista.txt" (the catalogue) the folder that holds it.
fs::path folderOf(const fs::path& given)
{
    std::error_code error;
    if (given.filename() == "Lista.txt" && !fs::is_directory(given, error)) {
        const fs::path parent = given.parent_path();
        return parent.empty() ? fs::path(".") : parent;
    }
    return given;
}

int enterFolder(const std::string& given)
{
    const fs::path folder = folderOf(given);
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    if (error && error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory)
        return folderError(given, "can't be read", error.message());
    if (!fs::exists(status))
        return folderError(given, "does not exist");
    if (!fs::is_directory(status))
        return folderError(given, "is not a folder");
    fs::current_path(folder, error);
    if (error)
        return folderError(given, "can't be entered", error.message());
    return 0;
}

} // namespace

std::optional<int> takeCommandLine(int argc, char** argv)
{
    if (argc <= 1)
        return std::nullopt;
    reachParentConsole();

    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    // "-platform" is one unknown option, not eight letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral(
            "Shows the programming tips of the collection in FOLDER (by default the working folder):\n"
            "its catalogue Lista.txt and the tips' texts in %1%2VNK<n>.vnk.")
            .arg(QLatin1StringView(tips::tipFolderName.data(), qsizetype(tips::tipFolderName.size())),
                 QChar::fromLatin1(tips::pathSeparator)));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help and ends."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the program's version and ends."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(QStringLiteral("FOLDER"),
                                 QStringLiteral("The collection's folder, or the path of its Lista.txt."),
                                 QStringLiteral("[FOLDER]"));

    if (!parser.parse(arguments))
        return usageError(parser.errorText().toStdString());
    if (parser.isSet(help)) {
        // The usage line names the program as it was started; the parser takes that from the application.
        int appArgc = 1;
        QByteArray name = usageName(argv[0]);
        char* appArgv[] = {name.data(), nullptr};
        const QCoreApplication app(appArgc, appArgv);
        return answer(parser.helpText().toLocal8Bit().toStdString());
    }
    if (parser.isSet(version))
        return answer(std::string(programName) + " " + VARNOK_VERSION + "\n");

    const QStringList folders = parser.positionalArguments();
    if (folders.size() > 1)
        return usageError("only one folder can be given");
    if (folders.isEmpty())
        return std::nullopt;
    // The name as its bytes were given: a name that isn't valid text in the locale still names the folder.
    std::string given = folders.front().toLocal8Bit().toStdString();
    for (int i = argc - 1; i > 0; --i) {
        if (arguments[i] == folders.front()) {
            given = argv[i];
            break;
        }
    }
    if (const int status = enterFolder(given); status != 0)
        return status;
    return std::nullopt;
}

} // namespace app::startup
