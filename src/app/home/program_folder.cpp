/*
 * Finds the program folder and builds file names within it. The environment variable moves the
 * folder only: the settings file still takes its base name from the running executable.
 */
#include "app/home/program_folder.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>

namespace {

QFileInfo Executable()
{
    // With an error code passed in, a failed read gives an empty path and does not throw.
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return QFileInfo(QString::fromStdString(exe.string()));
}

} // namespace

QString ProgramFolder()
{
    const QString home = qEnvironmentVariable("VNFISCOR_HOME");
    const QString folder = home.isEmpty() ? Executable().absolutePath() : home;
    return QDir::cleanPath(folder);
}

QString ProgramFile(const QString &relativeName)
{
    return ProgramFolder() + u'/' + relativeName;
}

QString SettingsFileName()
{
    return ProgramFile(Executable().completeBaseName() + QStringLiteral(".ini"));
}
