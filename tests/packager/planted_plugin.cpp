// A library that someone left beside a package in a folder that others may
// fill: a style plugin of Qt's, so that Qt would load it from any plugin
// folder it searched, that says once it is loaded that it ran, appending its
// own path to the file that DROVANE_PLANTED_MARKER names. Tests plant it
// under the names of the installer's libraries and in Qt's plugin folders.
#include <QStylePlugin>

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace {

__attribute__((constructor)) void SayItRan()
{
    const char* marker = std::getenv("DROVANE_PLANTED_MARKER");
    if (marker == nullptr)
        return;
    Dl_info self{};
    ::dladdr(reinterpret_cast<void*>(&SayItRan), &self);
    if (std::FILE* file = std::fopen(marker, "a")) {
        std::fprintf(file, "%s\n", self.dli_fname != nullptr ? self.dli_fname : "a planted library");
        std::fclose(file);
    }
}

} // namespace

class PlantedStylePlugin : public QStylePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QStyleFactoryInterface_iid FILE "planted_plugin.json")

public:
    QStyle* create(const QString&) override { return nullptr; }
};

#include "planted_plugin.moc"
