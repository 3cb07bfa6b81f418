#include "scene/LoaderUtils.h"

#include "scene/QuvLoadHandler.h"

#include <osg/ref_ptr>

namespace {
std::string g_installDirectory;
osg::ref_ptr<QuvLoadHandler> g_loadHandler;
} // namespace

namespace LoaderUtils {

void initLoader(const std::string& installDirectory) { g_installDirectory = installDirectory; }
void setLoadHandler(QuvLoadHandler* handler) { g_loadHandler = handler; }
const std::string& getInstallDirectory() { return g_installDirectory; }
QuvLoadHandler* getLoadHandler() { return g_loadHandler.get(); }

} // namespace LoaderUtils
