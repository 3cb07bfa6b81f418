#include "effects/textures/QuvShader.h"

#include "core/QuvGlobalState.h"

#include <osg/StateSet>

namespace {

// Binds the attribute named by the option (default name) at the location the
// index option gives (default index); returns the location.
int bindAttribute(osg::Program& program, const char* nameOption, const char* defaultName, const char* indexOption,
                  int defaultIndex)
{
    const QuvOptions* options = QuvGlobalState::get().options.get();
    const std::string name = options ? options->get(nameOption, defaultName) : defaultName;
    const int index = options ? options->getInt(indexOption, defaultIndex) : defaultIndex;
    program.addBindAttribLocation(name, static_cast<GLuint>(index));
    return index;
}

} // namespace

QuvShader::QuvShader(int flags) : _attributeFlags(flags), _program(new osg::Program)
{
    if (flags & 1)
        _tangentLocation =
            bindAttribute(*_program, "quv.shader.tangent.name", "Tangent", "quv.shader.tangent.index", 6);
    if (flags & 2)
        _binormalLocation =
            bindAttribute(*_program, "quv.shader.binormal.name", "Binormal", "quv.shader.binormal.index", 7);
}

int QuvShader::getAttributeIndex(int which) const
{
    switch (which)
    {
    case 1:
        return _tangentLocation;
    case 2:
        return _binormalLocation;
    default:
        return -1;
    }
}

void QuvShader::addUniform(QuvUniform* uniform)
{
    if (uniform)
        _uniforms.insert(uniform);
}

void QuvShader::apply(QuvShader* shader, osg::StateSet* stateSet, int value)
{
    if (!shader || !stateSet)
        return;
    stateSet->setAttributeAndModes(shader->_program.get(), static_cast<osg::StateAttribute::OverrideValue>(value));
    for (const auto& uniform : shader->_uniforms)
        stateSet->addUniform(uniform->getUniform(), static_cast<osg::StateAttribute::OverrideValue>(value));
}

void QuvShader::clearStateSet(QuvShader* shader, osg::StateSet* stateSet)
{
    if (!stateSet)
        return;
    stateSet->removeAttribute(osg::StateAttribute::PROGRAM, 0);
    if (!shader)
        return;
    for (const auto& uniform : shader->_uniforms)
        stateSet->removeUniform(uniform->getUniform()->getName());
}

void QuvShader::unapply(osg::StateSet* stateSet)
{
    if (!stateSet)
        return;
    stateSet->removeAttribute(_program.get());
    for (const auto& uniform : _uniforms)
        stateSet->removeUniform(uniform->getUniform());
}
