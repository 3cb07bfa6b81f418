#include "effects/textures/QuvShader.h"

#include "core/QuvGlobalState.h"

#include <osg/Notify>
#include <osg/StateSet>
#include <osgDB/FileUtils>

#include <fstream>
#include <iterator>
#include <vector>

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

void QuvShader::removeUniform(QuvUniform* uniform) { _uniforms.erase(uniform); }

void QuvShader::setAttribute(const char* name, int index)
{
    const std::string attribute = name ? name : "";
    if (index >= 0)
        _program->addBindAttribLocation(attribute, static_cast<GLuint>(index));
    else
        _program->removeBindAttribLocation(attribute);
}

bool QuvShader::setCode(osg::ref_ptr<osg::Shader>& stage, osg::Shader::Type type, const char* code)
{
    if (!stage)
    {
        stage = new osg::Shader(type);
        _program->addShader(stage.get());
    }
    stage->setShaderSource(code ? code : "");
    return true;
}

bool QuvShader::setVertexCode(const char* code) { return setCode(_vertex, osg::Shader::VERTEX, code); }
bool QuvShader::setFragmentCode(const char* code) { return setCode(_fragment, osg::Shader::FRAGMENT, code); }
bool QuvShader::setGeometryCode(const char* code) { return setCode(_geometry, osg::Shader::GEOMETRY, code); }

bool QuvShader::readStageFile(const char* file, const char* stageName, std::string& code)
{
    const std::string name = file ? file : "";
    const std::string found = osgDB::findDataFile(name);
    if (found.empty())
    {
        osg::notify(osg::FATAL) << "** ERROR: Could not find " << stageName << " shader: " << name << std::endl;
        return false;
    }
    if (!readTextFile(found.c_str(), code))
    {
        osg::notify(osg::FATAL) << "** ERROR: Failed to open " << stageName << " shader: " << name << std::endl;
        return false;
    }
    QuvGlobalState::get().addCapturedResource(found);
    return true;
}

bool QuvShader::loadFile(const char* file, const char* stageName, osg::ref_ptr<osg::Shader>& stage,
                         osg::Shader::Type type)
{
    std::string code;
    return readStageFile(file, stageName, code) && setCode(stage, type, code.c_str());
}

bool QuvShader::loadVertexFile(const char* file) { return loadFile(file, "vertex", _vertex, osg::Shader::VERTEX); }

bool QuvShader::loadFragmentFile(const char* file)
{
    return loadFile(file, "fragment", _fragment, osg::Shader::FRAGMENT);
}

bool QuvShader::loadGeometryFile(const char* file)
{
    return loadFile(file, "geometry", _geometry, osg::Shader::GEOMETRY);
}

void QuvShader::unapplyAll()
{
    const osg::StateAttribute::ParentList holders = _program->getParents();
    for (osg::StateSet* stateSet : holders)
        unapply(stateSet);
}

bool readTextFile(const char* path, std::string& text)
{
    std::ifstream in(path ? path : "", std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}
