#include "core/Quv.h"

#include "core/QuvEngineState.h"
#include "core/QuvGlobalState.h"
#include "events/plugins/LoadedInstance.h"
#include "events/plugins/QuvImageGen.h"
#include "scene/PluginLibraries.h"

#include <osgDB/DynamicLibrary>

#include <cstdio>

namespace {

// The texture id's image generator; null for an ordinary texture or a bad id.
QuvImageGen* generatorOf(int id)
{
    return dynamic_cast<QuvImageGen*>(QuvEngineState::get().context().textures.get(id));
}

} // namespace

int Quv::AddImageGen(const char* name, int command, const char* text, float p0, float p1, float p2, float p3)
{
    osg::ref_ptr<osgDB::DynamicLibrary> library = loadPluginLibrary(name);
    if (!library)
        return -1;
    QuvContext& c = QuvEngineState::get().context();
    osg::ref_ptr<QuvImageGen> generator;
    if (QuvImageGen* loaded = loadedInstance(c.imageGenerators, library.get(), [](const QuvImageGen&) { return true; }))
    {
        generator = dynamic_cast<QuvImageGen*>(loaded->Copy());
        if (!generator)
            return -1;
        generator->setCommand(command, text, p0, p1, p2, p3);
        if (!generator->initialize())
            return -1;
    }
    else
    {
        generator = QuvImageGen::load(library.get());
        if (!generator)
            return -1;
        generator->setCommand(command, text, p0, p1, p2, p3);
        if (!generator->initialize())
            return -1;
        QuvGlobalState::get().addCapturedLibrary(name);
        const QuvImageGenRecord& record = generator->getRecord();
        std::printf("%-25s\t%s\n", record.name, record.description);
        std::fflush(stdout);
        ensurePluginTask();
    }
    c.imageGenerators.add(generator.get());
    ResourceContext_AddResource(generator.get());
    return c.textures.addObject(generator.get());
}

void Quv::ImageGen_Command(int id, int command, const char* text, float p0, float p1, float p2, float p3)
{
    if (osg::ref_ptr<QuvImageGen> generator = generatorOf(id))
    {
        generator->setCommand(command, text, p0, p1, p2, p3);
        generator->sendCommand();
    }
}

float* Quv::ImageGen_GetData(int id, int& count)
{
    QuvImageGen* generator = generatorOf(id);
    count = generator ? generator->getCount() : 0;
    return generator ? generator->getData() : nullptr;
}
