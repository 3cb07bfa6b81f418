#include "effects/core/ShaderCache.h"

#include "effects/core/EffectComposer.h"

#include <map>
#include <tuple>
#include <utility>

namespace quvfx {

namespace {

// The attribute location of the tangents that effects ask for (Effect::prepareTangents).
const unsigned kTangentAttributeLocation = 6;

using ShaderKey = std::pair<std::string, osg::Shader::Type>;
using ProgramKey = std::tuple<const osg::Shader*, const osg::Shader*, const osg::Shader*>;

struct Caches
{
    std::map<ShaderKey, osg::ref_ptr<osg::Shader>> shaders;
    std::map<ProgramKey, osg::ref_ptr<osg::Program>> programs;
};

// Never destroyed, like the composer set: programs held by other statics may
// be released after this file's statics would have been.
Caches& caches()
{
    static auto* shared = new Caches;
    return *shared;
}

// With composerMutex() held.
osg::Shader* lockedShader(const std::string& source, osg::Shader::Type stage)
{
    if (source.empty())
        return nullptr;
    osg::ref_ptr<osg::Shader>& entry = caches().shaders[ShaderKey(source, stage)];
    if (!entry)
        entry = new osg::Shader(stage, source);
    return entry.get();
}

} // namespace

osg::ref_ptr<osg::Shader> getShader(const std::string& source, osg::Shader::Type stage)
{
    std::lock_guard<std::mutex> lock(EffectComposer::composerMutex());
    return lockedShader(source, stage);
}

osg::ref_ptr<osg::Program> getProgram(const std::string& vertexText, const std::string& fragmentText,
                                      const std::string& geometryText)
{
    std::lock_guard<std::mutex> lock(EffectComposer::composerMutex());
    osg::Shader* const shaders[] = {lockedShader(vertexText, osg::Shader::VERTEX),
                                    lockedShader(fragmentText, osg::Shader::FRAGMENT),
                                    lockedShader(geometryText, osg::Shader::GEOMETRY)};
    osg::ref_ptr<osg::Program>& entry = caches().programs[ProgramKey(shaders[0], shaders[1], shaders[2])];
    if (!entry)
    {
        entry = new osg::Program;
        for (osg::Shader* shader : shaders)
            if (shader)
                entry->addShader(shader);
        entry->addBindAttribLocation("quvfx_VertexTangent", kTangentAttributeLocation);
    }
    return entry;
}

void clearShaderCache()
{
    Caches released;
    {
        std::lock_guard<std::mutex> lock(EffectComposer::composerMutex());
        released.shaders.swap(caches().shaders);
        released.programs.swap(caches().programs);
    }
}

} // namespace quvfx
