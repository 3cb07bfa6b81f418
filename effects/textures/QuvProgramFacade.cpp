#include "core/Quv.h"

#include "core/QuvContext.h"
#include "core/QuvEngineState.h"
#include "core/QuvGlobalState.h"
#include "core/QuvYieldManager.h"
#include "platform/StringUtils.h"

#include <osg/FragmentProgram>
#include <osg/Notify>
#include <osg/VertexProgram>
#include <osgDB/FileUtils>

#include <fstream>
#include <type_traits>

namespace {

// The program text with every line ended by "\n" (CR LF read as one line
// end); false when the file is not on the data path or cannot be opened.
bool readProgramFile(const char* file, std::string& text)
{
    const std::string found = osgDB::findDataFile(file ? file : "");
    if (found.empty())
        return false;
    std::ifstream in(found, std::ios::binary);
    if (!in)
        return false;
    QuvGlobalState::get().addCapturedResource(found);
    std::string line;
    while (quv::getLine(in, line))
        text += line + "\n";
    return true;
}

// Only the file is read unlocked for other script threads.
template <class Program>
int addProgram(const char* file, const char* what, QuvRefIDTable<Program>& table)
{
    std::string text;
    bool read = false;
    {
        QuvYieldScope yield;
        read = readProgramFile(file, text);
    }
    if (!read)
    {
        osg::notify(osg::FATAL) << "** ERROR: Could not find " << what << " program: " << (file ? file : "") << std::endl;
        return -1;
    }
    osg::ref_ptr<Program> program = new Program;
    if constexpr (std::is_same_v<Program, osg::VertexProgram>)
        program->setVertexProgram(text);
    else
        program->setFragmentProgram(text);
    return table.add(program.get());
}

} // namespace

int Quv::AddVertexProgram(const char* file) { return addProgram(file, "vertex", engineContext().vertexPrograms); }

int Quv::AddFragmentProgram(const char* file) { return addProgram(file, "fragment", engineContext().fragmentPrograms); }

void Quv::VP_SetParam(int id, int index, float x, float y, float z, float w)
{
    if (osg::VertexProgram* program = engineContext().vertexPrograms.get(id))
        program->setProgramLocalParameter(static_cast<GLuint>(index), osg::Vec4(x, y, z, w));
}

void Quv::FP_SetParam(int id, int index, float x, float y, float z, float w)
{
    if (osg::FragmentProgram* program = engineContext().fragmentPrograms.get(id))
        program->setProgramLocalParameter(static_cast<GLuint>(index), osg::Vec4(x, y, z, w));
}
