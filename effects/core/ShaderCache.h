#pragma once
// The process-wide shader and program caches of composition: one osg::Shader
// per source text and stage, one osg::Program per triple of those shaders.
// Compositions that end in the same texts, in any composer, share one program
// and so compile and link its GL program once per context. Both caches are
// guarded by EffectComposer::composerMutex() (compositions run on the drawing
// thread, composers and effects are also built on the loader's); they only
// grow until clearShaderCache.

#include <osg/Program>
#include <osg/Shader>
#include <osg/ref_ptr>

#include <string>

namespace quvfx {

// The cached shader of the stage with the source; null for an empty source.
osg::ref_ptr<osg::Shader> getShader(const std::string& source, osg::Shader::Type stage);

// The cached program of the three stage texts (an empty text adds no
// shader), with "quvfx_VertexTangent" bound to attribute location 6.
osg::ref_ptr<osg::Program> getProgram(const std::string& vertexText, const std::string& fragmentText,
                                      const std::string& geometryText);

// Empties both caches (at engine destruction); the objects go once their other holders let go.
void clearShaderCache();

} // namespace quvfx
