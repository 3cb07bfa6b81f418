#include "core/Quv.h"

#include "core/Linkable.h"
#include "core/QuvEngineState.h"
#include "core/QuvGlobalState.h"
#include "core/QuvYieldManager.h"
#include "effects/textures/QuvTexture.h"
#include "events/plugins/QuvExtensionHandler.h"
#include "scene/PluginLibraries.h"
#include "scene/QuvFacadeLookup.h"
#include "scene/QuvNode.h"

#include <osg/Notify>

#include <cstdio>

namespace {

// The extension of the id, held for the call; null for a bad id or one released at shutdown.
osg::ref_ptr<quv::Extension> extensionOf(int id)
{
    QuvExtensionHandler* handler = QuvExtensionHandler::find(id);
    return handler ? handler->getExtension() : nullptr;
}

} // namespace

// Loading the library and making its extension (which may wait for a
// device) run unlocked for other script threads; the table is read and
// filled with the bracket closed.
int Quv::AddExtension(const char* name, quv::Data& data)
{
    osg::ref_ptr<osgDB::DynamicLibrary> library;
    {
        QuvYieldScope yield;
        library = loadPluginLibrary(name);
    }
    if (!library)
        return -1;
    QuvContext& c = QuvEngineState::get().context();
    // Only the first loaded instance of the library decides: a shareable one
    // lets a new instance be made.
    int existing = -1;
    bool shareable = false;
    c.extensions.forEach([&](int id, QuvExtensionHandler* handler) {
        if (existing == -1 && handler->getLibrary()->getHandle() == library->getHandle())
        {
            existing = id;
            shareable = handler->getAllowMultiple();
        }
    });
    if (existing != -1 && !shareable)
    {
        osg::notify(osg::INFO) << "** INFO: Returning existing instance of extension: " << name << std::endl;
        return existing;
    }
    data.insertValue("cluster_client", Cluster_IsClientAndContext());
    osg::ref_ptr<QuvExtensionHandler> handler;
    {
        QuvYieldScope yield;
        handler = QuvExtensionHandler::load(library.get(), name, data);
    }
    data.clearValues();
    if (!handler)
        return -1;
    QuvGlobalState::get().addCapturedLibrary(name);
    // An extension may give no name: printf must not be handed a null text.
    const char* extensionName = handler->getExtension()->getName();
    std::printf("%-25s\t%s\n", name, extensionName ? extensionName : "");
    std::fflush(stdout);
    ensurePluginTask();
    const int id = c.extensions.add(handler.get());
    handler->getExtension()->SetID(id);
    return id;
}

const char* Quv::Extension_GetFilename(int id)
{
    QuvExtensionHandler* handler = QuvExtensionHandler::find(id);
    return handler ? handler->getFilename().c_str() : nullptr;
}

const char* Quv::Extension_GetName(int id)
{
    osg::ref_ptr<quv::Extension> extension = extensionOf(id);
    return extension ? extension->getName() : nullptr;
}

void Quv::Extension_Command(int id, quv::Data& data)
{
    if (osg::ref_ptr<quv::Extension> extension = extensionOf(id))
        extension->command(data);
}

void Quv::Extension_ModifyNode(int id, int node, quv::Data& data)
{
    osg::ref_ptr<quv::Extension> extension = extensionOf(id);
    osg::ref_ptr<QuvNode> target = quvFindNode(node);
    if (!extension || !target)
        return;
    data.insertValue("quv_node", target.get());
    data.insertValue("osg_node", target->getModel());
    data.insertValue("osg_root", static_cast<osg::Node*>(target->getTransform()));
    extension->modifyNode(data);
}

void Quv::Extension_ModifyTexture(int id, int texture, int kind, quv::Data& data)
{
    osg::ref_ptr<quv::Extension> extension = extensionOf(id);
    osg::ref_ptr<QuvTexture> target = extension ? Tex_Get(texture, kind) : nullptr;
    if (!target)
        return;
    data.insertValue("quv_texture", target.get());
    data.insertValue("osg_texture", target->GetTexture());
    extension->modifyTexture(data);
}

void Quv::Extension_ModifyLinkable(int id, int linkable, int type, quv::Data& data)
{
    osg::ref_ptr<quv::Extension> extension = extensionOf(id);
    osg::ref_ptr<quv::Linkable> target = extension ? Linkable_Get(linkable, type) : nullptr;
    if (!target)
        return;
    data.insertValue("quv_linkable", target.get());
    extension->modifyLinkable(data);
}
