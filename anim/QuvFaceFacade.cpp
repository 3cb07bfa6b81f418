// The talking-face members of the facade and AddFace.

#include "core/Quv.h"

#include "anim/QuvFace.h"
#include "core/QuvEngineState.h"
#include "core/QuvGlobalState.h"
#include "core/QuvYieldManager.h"
#include "events/links/QuvLinkTable.h"
#include "gui/QuvSplashScreenManager.h"
#include "scene/LoaderUtils.h"

#include <osg/Notify>
#include <osgDB/FileUtils>

namespace {

QuvLinkTable* linkTable() { return engineContext().linkTable.get(); }

// The face of the node id in the current context; null when the id names no
// node of kind 5.
QuvFace* findFace(int id)
{
    QuvNode* node = engineContext().nodes.get(id);
    return node && node->GetType() == 5 ? dynamic_cast<QuvFace*>(node) : nullptr;
}

template <class F>
void withFace(int id, F&& f)
{
    if (QuvFace* face = findFace(id))
        f(*face);
}

// A copy of the face cached for the file; null when none is cached.
osg::ref_ptr<QuvNode> cachedCopy(const std::string& resolved)
{
    auto entry = engineContext().modelCache.find(resolved);
    if (entry == engineContext().modelCache.end() || !dynamic_cast<QuvFace*>(entry->second.get()))
        return nullptr;
    return entry->second->Copy();
}

} // namespace

int Quv::AddFace(int index, int parent, const char* file)
{
    if (!resolveNodeTarget(index, parent))
        return -1;
    const std::string name = file ? file : "";
    const std::string resolved = osgDB::findDataFile(name);
    if (osg::ref_ptr<QuvNode> copy = cachedCopy(resolved))
    {
        copy->SetFilename(name.c_str());
        return AddNode(copy.get(), index, parent);
    }
    osg::ref_ptr<QuvFace> face = new QuvFace;
    Log_Print(-1, "Loading File: %s\n", name.c_str());
    bool loaded = false;
    {
        // Only the reading runs unlocked: the steps after it change the
        // engine's tables and graph.
        QuvYieldScope yield;
        loaded = !resolved.empty() && face->load(resolved);
    }
    if (!loaded)
    {
        osg::notify(osg::FATAL) << "** ERROR: Failed to load face file: " << name << std::endl;
        clearSplashStatus();
        return -1;
    }
    QuvGlobalState::get().addCapturedResource(resolved);
    face->SetFilename(name.c_str());
    if (Option_GetInt("quv.texture.share", 1) != 0)
        LoaderUtils::shareState(face->getModel());
    if (int hint = Option_GetInt("quv.model.hint", 0))
        face->Hint(hint, nullptr, 4);
    engineContext().modelCache[resolved] = face;
    const int id = AddNode(face.get(), index, parent);
    clearSplashStatus();
    return id;
}

void Quv::Face_SetMorph(int id, int morph, float weight)
{
    withFace(id, [&](QuvFace& face) { face.setMorph(morph, weight); });
}

float Quv::Face_GetMorph(int id, int morph)
{
    QuvFace* face = findFace(id);
    return face ? face->getMorph(morph) : 0.0f;
}

int Quv::Face_GetMorphID(int id, const char* name)
{
    QuvFace* face = findFace(id);
    return face && face->getRenderer() ? face->getRenderer()->findMorph(name ? name : "") : -1;
}

void Quv::Face_GetMorphNames(int id, std::list<std::string>& names)
{
    withFace(id, [&](QuvFace& face) {
        if (QuvFaceObject* object = face.getFaceObject())
            for (const osg::ref_ptr<FaceMorph>& morph : object->morphs)
                names.push_back(morph->name);
    });
}

void Quv::Face_GetGeomNames(int id, std::list<std::string>& names)
{
    withFace(id, [&](QuvFace& face) {
        if (QuvFaceObject* object = face.getFaceObject())
            for (const osg::ref_ptr<FaceGeom>& geometry : object->geometries)
                names.push_back(geometry->name);
    });
}

void Quv::Face_ClearMorph(int id)
{
    withFace(id, [&](QuvFace& face) { face.clearMorph(); });
}

void Quv::Face_SetNeckTransform(int id, const float* m)
{
    withFace(id, [&](QuvFace& face) {
        if (QuvFaceRenderer* renderer = face.getRenderer())
            renderer->setNeckTransform(osg::Matrixd(m));
    });
}

void Quv::Face_LinkToAvatar(int face, int headBone, int neckBone)
{
    QuvLinkTable* table = linkTable();
    if (!table || !engineContext().nodes.valid(face) || headBone < 0 || neckBone < 0)
        return;
    table->add(face, headBone, 0, neckBone, true);
}

void Quv::Face_Unlink(int face)
{
    if (QuvLinkTable* table = linkTable())
        table->remove(face, 0);
}
