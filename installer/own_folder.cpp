#include "own_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStringList>

#include <fcntl.h>
#include <unistd.h>

// Outside any namespace, as the resource macros must be: the qt.conf of the
// program's resources (deployra_qt_conf.qrc), registered as the program
// starts.
static void ForgetOwnQtConf()
{
    Q_CLEANUP_RESOURCE(deployra_qt_conf);
}

static void RegisterOwnQtConf()
{
    Q_INIT_RESOURCE(deployra_qt_conf);
}

namespace installer {

namespace {

constexpr const char* kPluginPathVariable = "QT_PLUGIN_PATH";

// The paths of qt.conf and the variables through which it names them.
struct QtPath {
    QLibraryInfo::LibraryPath path;
    const char* variable;
};

constexpr QtPath kQtPaths[] = {
    {QLibraryInfo::PrefixPath, "DEPLOYRA_QT_PREFIX"},
    {QLibraryInfo::DocumentationPath, "DEPLOYRA_QT_DOCUMENTATION"},
    {QLibraryInfo::HeadersPath, "DEPLOYRA_QT_HEADERS"},
    {QLibraryInfo::LibrariesPath, "DEPLOYRA_QT_LIBRARIES"},
    {QLibraryInfo::LibraryExecutablesPath, "DEPLOYRA_QT_LIBRARY_EXECUTABLES"},
    {QLibraryInfo::BinariesPath, "DEPLOYRA_QT_BINARIES"},
    {QLibraryInfo::PluginsPath, "DEPLOYRA_QT_PLUGINS"},
    {QLibraryInfo::QmlImportsPath, "DEPLOYRA_QT_QML_IMPORTS"},
    {QLibraryInfo::ArchDataPath, "DEPLOYRA_QT_ARCH_DATA"},
    {QLibraryInfo::DataPath, "DEPLOYRA_QT_DATA"},
    {QLibraryInfo::TranslationsPath, "DEPLOYRA_QT_TRANSLATIONS"},
    {QLibraryInfo::ExamplesPath, "DEPLOYRA_QT_EXAMPLES"},
    {QLibraryInfo::TestsPath, "DEPLOYRA_QT_TESTS"},
    {QLibraryInfo::SettingsPath, "DEPLOYRA_QT_SETTINGS"},
};

// The folder QApplication adds to the plugin paths, found as Qt finds it:
// the program's file through /proc/self/exe, its folder made canonical.
QString OwnFolder()
{
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (program.isEmpty())
        return {};
    return QDir(program.left(program.lastIndexOf(QLatin1Char('/')))).canonicalPath();
}

// The qt.conf of the resources names the system Qt's paths: those Qt gives
// while that qt.conf is away and no QApplication could find one beside the
// program, put into the variables it names before it is back.
void UseTheSystemQtsPaths()
{
    ForgetOwnQtConf();
    for (const QtPath& entry : kQtPaths)
        qputenv(entry.variable, QFile::encodeName(QLibraryInfo::path(entry.path)));
    RegisterOwnQtConf();
}

// Before QApplication the plugin paths are the folders of QT_PLUGIN_PATH and
// the system's. QApplication adds the program's folder as it starts, but
// keeps out a folder that was taken out of the paths before it. So the folder
// is named in QT_PLUGIN_PATH for a moment, as a descriptor of it (its path
// may hold the list's separator ":"), then taken out of the paths.
void TakeOwnFolderOutBeforeQApplication(const QString& own)
{
    const int folder = ::open(QFile::encodeName(own).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    const bool wasSet = qEnvironmentVariableIsSet(kPluginPathVariable);
    const QByteArray was = qgetenv(kPluginPathVariable);
    QByteArray named = "/proc/self/fd/" + QByteArray::number(folder);
    if (!was.isEmpty())
        named += ':' + was;
    qputenv(kPluginPathVariable, named);
    QStringList paths = QCoreApplication::libraryPaths();
    paths.removeAll(own);
    QCoreApplication::setLibraryPaths(paths);
    if (wasSet)
        qputenv(kPluginPathVariable, was);
    else
        qunsetenv(kPluginPathVariable);
    ::close(folder);
}

} // namespace

void LoadNothingFromOwnFolder()
{
    UseTheSystemQtsPaths();
    if (const QString own = OwnFolder(); !own.isEmpty())
        TakeOwnFolderOutBeforeQApplication(own);
}

void KeepOwnFolderOutOfPluginPaths()
{
    if (const QString own = OwnFolder(); !own.isEmpty())
        QCoreApplication::removeLibraryPath(own);
}

} // namespace installer
