#include "scene/QuvFindAllChildren.h"

#include "render/QuvSceneData.h"
#include "scene/QuvObjectData.h"

QuvFindAllChildren::QuvFindAllChildren(std::list<int>& ids) : quvosg::BaseVisitor(TRAVERSE_ALL_CHILDREN), _ids(ids) {}

void QuvFindAllChildren::apply(osg::Node& node)
{
    const osg::Referenced* data = node.getUserData();
    if (dynamic_cast<const QuvSceneData*>(data))
        return;
    const auto* nodeData = dynamic_cast<const QuvNodeData*>(data);
    const int id = nodeData ? nodeData->id : -1;
    traverse(node);
    if (id >= 0 && _seen.insert(id).second)
        _ids.push_back(id);
}
