#include "scene/PseudoModes.h"

#include "render/quvosg/DisableComputeNearFarCallback.h"
#include "scene/PseudoModeVisitors.h"

#include <string>

void setNodeSpecialMode(osg::Node* root, const char* name, int flags, int mode, bool value, int)
{
    if (!root || mode != -31)
        return;
    const std::string subNode = name ? name : "";
    osg::ref_ptr<osg::NodeCallback> callback = value ? nullptr : new quvosg::DisableComputeNearFarCallback;
    AutoClipVisitor visitor(subNode, static_cast<unsigned>(flags), callback.get());
    visitor.visit(*root);
}
