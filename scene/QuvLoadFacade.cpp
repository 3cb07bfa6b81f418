// The facade members that add a model from a file or a memory buffer.

#include "core/Quv.h"

#include "core/QuvEngineState.h"
#include "core/QuvYieldManager.h"
#include "gui/QuvSplashScreenManager.h"
#include "scene/LoaderUtils.h"
#include "scene/QuvAsyncLoadManager.h"
#include "scene/QuvChild.h"
#include "scene/checks/ModelChecks.h"

#include <osg/Notify>

#include <string>

namespace {

// The flags every add reads from the options at each call.
int withColladaOptions(Quv& engine, int flags)
{
    if (engine.Option_GetInt("quv.model.apply_collada_scale", 1) != 0)
        flags |= 0x80;
    if (engine.Option_GetInt("quv.model.apply_collada_node_name", 0) != 0)
        flags |= 0x2000;
    return flags;
}

// The post-processing of a model read on the main thread, in the order the
// asynchronous loader applies it on its worker.
void finishSynchronousLoad(Quv& engine, QuvChild& node, int flags)
{
    if (engine.Option_GetInt("quv.texture.share", 1) != 0)
        LoaderUtils::shareState(node.getModel());
    if (int optimize = engine.Option_GetInt("quv.model.optimize", 0))
        node.Optimize(optimize);
    if (int hint = engine.Option_GetInt("quv.model.hint", 0))
        node.Hint(hint, nullptr, 4);
    if (flags & 0x1e00)
        node.GenerateEffects(nullptr, flags, "", 4);
}

// The child a load adds, holding the model `read` returns (called with the
// load-handler calls to record, unlocked) post-processed on this thread; with
// flag 0x20 an empty placeholder the asynchronous loader fills from the file,
// or from the buffer when one is given. Null when the read fails.
template <typename Read>
osg::ref_ptr<QuvChild> loadChild(Quv& engine, const std::string& name, const char* buffer, unsigned int length,
                                 int flags, Read read)
{
    const bool async = (flags & 0x20) != 0;
    osg::ref_ptr<osg::Node> model;
    LoaderUtils::LoadHandlerCalls calls;
    if (async)
        model = new osg::Node;
    else
    {
        {
            // Only the read of the fresh, private graph runs unlocked: the
            // steps after it change the engine's tables and graph.
            QuvYieldScope yield;
            model = read(calls);
        }
        if (!model)
            return nullptr;
        calls.replay();
    }

    osg::ref_ptr<QuvChild> node = new QuvChild;
    node->setModel(model.get());
    node->SetFilename(name.c_str());
    if (async)
        QuvAsyncLoadManager::get().loadNode(node.get(), name.c_str(), buffer, length, flags);
    else
        finishSynchronousLoad(engine, *node, flags);
    return node;
}

// A copy (mode 8) or clone (mode 16) of the cached node of the file at the
// target; -1 when there is no usable entry or the copy fails.
int addCachedModel(Quv& engine, int index, int parent, const std::string& file, int cacheMode)
{
    auto entry = engineContext().modelCache.find(file);
    if (entry == engineContext().modelCache.end())
        return -1;
    QuvNode* cached = entry->second.get();
    if (!dynamic_cast<QuvChild*>(cached) || engineContext().nodes.get(cached->GetID()) != cached)
        return -1;
    const int id = (cacheMode & 8) ? engine.Node_Copy(index, parent, cached->GetID())
                                   : engine.Node_Clone(index, parent, cached->GetID());
    return engineContext().nodes.valid(id) ? id : -1;
}

} // namespace

int Quv::AddChild(int index, int parent, const char* file, int flags)
{
    if (!resolveNodeTarget(index, parent))
        return -1;
    const std::string name = file ? file : "";
    int cacheMode = flags & 0x1c;
    if (cacheMode == 0)
        cacheMode = Option_GetInt("quv.model.cache", 4);
    const bool cached = (cacheMode & 0x18) != 0;
    if (cached)
    {
        const int id = addCachedModel(*this, index, parent, name, cacheMode);
        if (id != -1)
        {
            osg::notify(osg::INFO) << "** INFO: Returning cached version of '" << name << "'" << std::endl;
            return id;
        }
    }
    flags = withColladaOptions(*this, flags);
    Log_Print(-1, "Loading File: %s\n", name.c_str());

    osg::ref_ptr<QuvChild> node =
        loadChild(*this, name, nullptr, 0, flags, [&](LoaderUtils::LoadHandlerCalls& calls) {
            return osg::ref_ptr<osg::Node>(LoaderUtils::readModelFile(name.c_str(), flags, nullptr, &calls).getNode());
        });
    if (!node)
    {
        osg::notify(osg::FATAL) << "** ERROR: Failed to load model: '" << name << "'" << std::endl;
        if (!LoaderUtils::lastRefusal().empty())
            osg::notify(osg::FATAL) << "          " << LoaderUtils::lastRefusal() << std::endl;
        clearSplashStatus();
        return -1;
    }
    if (cached && !(flags & 0x20))
        engineContext().modelCache[name] = node;
    const int id = AddNode(node.get(), index, parent);
    clearSplashStatus();
    return id;
}

int Quv::AddChildFromBuffer(int index, int parent, const char* name, const char* buffer, unsigned int length,
                            int flags)
{
    if (!resolveNodeTarget(index, parent))
        return -1;
    const std::string fileName = name ? name : "";
    flags = withColladaOptions(*this, flags);
    if (Option_GetInt("quv.model.allowSaveBufferToFile", 1) != 0)
        flags |= 0x100;

    osg::ref_ptr<QuvChild> node =
        loadChild(*this, fileName, buffer, length, flags, [&](LoaderUtils::LoadHandlerCalls& calls) {
            return osg::ref_ptr<osg::Node>(
                LoaderUtils::readModelFromBuffer(fileName.c_str(), buffer, length, flags, nullptr, &calls).getNode());
        });
    if (!node)
        return -1;
    return AddNode(node.get(), index, parent);
}
