// The facade members of effects and effect composers: made from texts or
// files, properties by name, enabling, detaching, composer membership and
// globals, names and removal.

#include "core/Quv.h"

#include "core/QuvEngineState.h"
#include "core/QuvFamilyRemove.h"
#include "core/QuvGlobalState.h"
#include "effects/core/QuvEffect.h"
#include "effects/core/QuvEffectComposer.h"
#include "effects/textures/QuvTexture.h"
#include "platform/StringUtils.h"

#include <osg/Notify>
#include <osgDB/FileUtils>
#include <osgDB/fstream>

#include <sstream>
#include <string>

namespace {

QuvEffect* effectOf(int id) { return engineContext().effects.get(id); }
QuvEffectComposer* composerOf(int id) { return engineContext().effectComposers.get(id); }

// What one kind of text is called in its messages and stream names.
struct TextKind
{
    const char* fileError;    // "Failed to open <this> file"
    const char* stringSource; // source name of a definition
};

const TextKind kEffectText{"effect", "<effect string>"};
const TextKind kComposerText{"effect composer", "<composer string>"};
const TextKind kGlobalsText{"effect globals", "<globals string>"};

// Hands read the text as a stream: a text that can be a file name is a file
// (looked up on the data path, else used as given; the name as given is the
// source name), anything else the definition itself. read answers whether it
// succeeded; a file read that succeeded is recorded while resource capture is
// on. False when a file cannot be opened (logged) or read fails.
template <class Read>
bool readFileOrDefinition(const char* given, const TextKind& kind, Read read)
{
    const std::string text = given ? given : "";
    if (!quv::isValidFileName(text))
    {
        std::istringstream stream(text);
        return read(stream, std::string(kind.stringSource));
    }
    std::string path = osgDB::findDataFile(text, osgDB::CASE_SENSITIVE);
    if (path.empty())
        path = text;
    osgDB::ifstream stream(path.c_str());
    if (!stream)
    {
        osg::notify(osg::FATAL) << "** ERROR: Failed to open " << kind.fileError << " file: '" << text << "'"
                                << std::endl;
        return false;
    }
    if (!read(stream, text))
        return false;
    QuvGlobalState::get().addCapturedResource(path);
    return true;
}

template <class Handle, class Table>
int registerHandle(Quv& engine, Table& table, Handle* handle)
{
    osg::ref_ptr<Handle> held = handle;
    engine.ResourceContext_AddResource(handle);
    return table.addObject(handle);
}

} // namespace

int Quv::AddEffect(const char* text)
{
    osg::ref_ptr<quvfx::Effect> effect;
    const bool read = readFileOrDefinition(text, kEffectText, [&](std::istream& stream, const std::string& source) {
        effect = quvfx::Effect::read(stream, source);
        if (!effect)
            osg::notify(osg::FATAL) << "** ERROR: Failed to load effect definition" << std::endl;
        return effect.valid();
    });
    return read ? registerHandle(*this, engineContext().effects, new QuvEffect(effect.get())) : -1;
}

int Quv::AddEffectComposer(const char* text)
{
    osg::ref_ptr<quvfx::EffectComposer> composer;
    const bool read = readFileOrDefinition(text, kComposerText, [&](std::istream& stream, const std::string& source) {
        composer = quvfx::readComposer(stream, source);
        if (!composer)
            osg::notify(osg::FATAL) << "** ERROR: Failed to load effect composer definition" << std::endl;
        return composer.valid();
    });
    return read ? registerHandle(*this, engineContext().effectComposers, new QuvEffectComposer(composer.get())) : -1;
}

bool Quv::Effect_Remove(int id) { return quvRemoveFromTable(*this, engineContext().effects, id); }

bool Quv::EffectComposer_Remove(int id) { return quvRemoveFromTable(*this, engineContext().effectComposers, id); }

void Quv::Effect_Unapply(int id, int flags)
{
    if (QuvEffect* effect = effectOf(id))
        effect->Unapply(flags);
}

void Quv::Effect_SetEnabled(int id, int value)
{
    if (QuvEffect* effect = effectOf(id))
        effect->SetEnabled(value);
}

bool Quv::Effect_GetEnabled(int id)
{
    QuvEffect* effect = effectOf(id);
    return effect && effect->getEffect()->getEnabled();
}

void Quv::Effect_SetProperty(int id, const char* name, const float* values, int count)
{
    if (QuvEffect* effect = effectOf(id))
        effect->SetProperty(name, values, count);
}

int Quv::Effect_GetProperty(int id, const char* name, float* out, int capacity)
{
    QuvEffect* effect = effectOf(id);
    return effect ? effect->GetProperty(name, out, capacity) : 0;
}

void Quv::Effect_SetTextureProperty(int id, const char* name, int texture, int kind)
{
    QuvTexture* found = Tex_Get(texture, kind);
    QuvEffect* effect = effectOf(id);
    if (effect && found)
        effect->SetTextureProperty(name, found->GetTexture());
}

const char* Quv::Effect_GetName(int id)
{
    QuvEffect* effect = effectOf(id);
    return effect ? effect->getEffect()->getName().c_str() : nullptr;
}

const char* Quv::Effect_GetTypeName(int id)
{
    QuvEffect* effect = effectOf(id);
    return effect ? effect->getEffect()->typeName.c_str() : nullptr;
}

void Quv::EffectComposer_Unapply(int id)
{
    if (QuvEffectComposer* composer = composerOf(id))
        composer->Unapply();
}

void Quv::EffectComposer_AddGlobals(int id, const char* text)
{
    QuvEffectComposer* composer = composerOf(id);
    if (!composer)
        return;
    readFileOrDefinition(text, kGlobalsText, [&](std::istream& stream, const std::string& source) {
        composer->AddGlobals(stream, source);
        return true;
    });
}

void Quv::EffectComposer_AddEffect(int id, int effect)
{
    QuvEffectComposer* composer = composerOf(id);
    QuvEffect* found = effectOf(effect);
    if (composer && found)
        composer->AddEffect(found);
}

void Quv::EffectComposer_RemoveEffect(int id, int effect)
{
    QuvEffectComposer* composer = composerOf(id);
    QuvEffect* found = effectOf(effect);
    if (composer && found)
        composer->RemoveEffect(found);
}

void Quv::EffectComposer_ClearEffects(int id)
{
    if (QuvEffectComposer* composer = composerOf(id))
        composer->ClearEffects();
}

const char* Quv::EffectComposer_GetName(int id)
{
    QuvEffectComposer* composer = composerOf(id);
    return composer ? composer->getComposer()->getName().c_str() : nullptr;
}

void Quv::EffectComposer_GetEffectList(int id, std::list<int>& list)
{
    QuvEffectComposer* composer = composerOf(id);
    if (!composer)
        return;
    for (const auto& entry : composer->getComposer()->getEffects())
    {
        const int effect = QuvEffect::GetEffectID(entry.second.get());
        if (engineContext().effects.valid(effect))
            list.push_back(effect);
    }
}
