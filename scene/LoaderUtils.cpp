#include "scene/LoaderUtils.h"

#include "scene/QuvLoadHandler.h"

#include "core/StringUtils.h"

#include <osg/ref_ptr>
#include <osgDB/FileNameUtils>
#include <osgDB/Options>
#include <osgDB/Registry>

namespace {
std::string g_installDirectory;
osg::ref_ptr<QuvLoadHandler> g_loadHandler;
} // namespace

namespace LoaderUtils {

void initLoader(const std::string& installDirectory) { g_installDirectory = installDirectory; }
void setLoadHandler(QuvLoadHandler* handler) { g_loadHandler = handler; }
const std::string& getInstallDirectory() { return g_installDirectory; }
QuvLoadHandler* getLoadHandler() { return g_loadHandler.get(); }

osgDB::Options* getRegistryOptions()
{
    osgDB::Registry* registry = osgDB::Registry::instance();
    if (!registry->getOptions())
        registry->setOptions(new osgDB::Options);
    return registry->getOptions();
}

std::string getFileExtension(const std::string& fileName)
{
    std::string::size_type dot = fileName.find_last_of('.');
    std::string::size_type separator = fileName.find_last_of("/\\");
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return quv::toLower(fileName);
    return quv::toLower(fileName.substr(dot + 1));
}

} // namespace LoaderUtils
