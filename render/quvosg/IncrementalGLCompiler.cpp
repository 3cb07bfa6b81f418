#include "render/quvosg/IncrementalGLCompiler.h"

#include <osg/Geode>
#include <osg/State>

namespace quvosg {

GLCompileSet::GLCompileSet() = default;

void collectGLObjects(GLCompileSet& compileSet, osg::Node* node)
{
    if (!node)
        return;
    GLCompileSetVisitor visitor(&compileSet);
    node->accept(visitor);
}

IncrementalGLCompiler::IncrementalGLCompiler() : tick([] { return osg::Timer::instance()->tick(); })
{
}

IncrementalGLCompiler::~IncrementalGLCompiler() = default;

void IncrementalGLCompiler::start()
{
    startTick = tick();
}

bool IncrementalGLCompiler::sliceUsedUp() const
{
    const double elapsed = osg::Timer::instance()->delta_s(startTick, tick());
    return budget <= elapsed;
}

bool IncrementalGLCompiler::compile(GLCompileSet& compileSet)
{
    osg::State* state = renderInfo.getState();
    if (state)
    {
        while (!compileSet.textures.empty() && !sliceUsedUp())
        {
            auto first = compileSet.textures.begin();
            (*first)->apply(*state);
            compileSet.textures.erase(first);
        }
        while (compileSet.textures.empty() && !compileSet.drawables.empty() && !sliceUsedUp())
        {
            auto first = compileSet.drawables.begin();
            (*first)->draw(renderInfo);
            compileSet.drawables.erase(first);
        }
    }
    return compileSet.textures.empty() && compileSet.drawables.empty();
}

} // namespace quvosg

GLCompileSetVisitor::GLCompileSetVisitor(quvosg::GLCompileSet* compileSet)
    : osg::NodeVisitor(TRAVERSE_ALL_CHILDREN), compileSet(compileSet)
{
    setTraversalMask(0xFFFFFFFF);
}

void GLCompileSetVisitor::addTextures(const osg::StateSet* stateSet)
{
    if (!stateSet)
        return;
    const osg::StateSet::TextureAttributeList& units = stateSet->getTextureAttributeList();
    for (unsigned int unit = 0; unit < units.size(); ++unit)
    {
        auto* texture = dynamic_cast<osg::Texture*>(
            const_cast<osg::StateAttribute*>(stateSet->getTextureAttribute(unit, osg::StateAttribute::TEXTURE)));
        if (texture)
            compileSet->textures.insert(texture);
    }
}

void GLCompileSetVisitor::apply(osg::Node& node)
{
    addTextures(node.getStateSet());
    traverse(node);
}

void GLCompileSetVisitor::apply(osg::Geode& geode)
{
    addTextures(geode.getStateSet());
    for (unsigned int i = 0; i < geode.getNumDrawables(); ++i)
    {
        osg::Drawable* drawable = geode.getDrawable(i);
        if (!drawable)
            continue;
        addTextures(drawable->getStateSet());
        compileSet->drawables.insert(drawable);
    }
    traverse(geode);
}
