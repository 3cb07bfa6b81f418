#include "extensions/openvr/ParvexModelCache.h"

#include "extensions/openvr/ParvexModelFile.h"
#include "extensions/openvr/ParvexModelScenes.h"

ParvexModelCache& ParvexModelCache::instance()
{
    static ParvexModelCache cache;
    return cache;
}

const ParvexModelCache::Buffer& ParvexModelCache::modelBuffer(const std::string& name)
{
    auto found = _entries.find(name);
    if (found != _entries.end())
        return found->second;
    osg::ref_ptr<osg::Node> root;
    if (name == kHiddenMeshName)
        root = parvexmodel::buildHiddenMeshScene();
    else
        root = parvexmodel::buildRenderModelScene(name);
    if (!root)
        return _empty;
    parvexmodel::markAsExported(*root);
    Buffer bytes;
    if (!parvexmodel::writeOsgb(*root, bytes) || bytes.empty())
        return _empty;
    return _entries.emplace(name, std::move(bytes)).first->second;
}
