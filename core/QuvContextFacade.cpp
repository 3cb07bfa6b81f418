#include "core/Quv.h"

#include "core/QuvEngineState.h"
#include "gui/QuvGUIHandler.h"
#include "core/QuvGlobalState.h"
#include "events/QuvEventManager.h"
#include "events/QuvMailbox.h"
#include "events/QuvNetwork.h"
#include "effects/textures/QuvTexture.h"
#include "events/QuvEventTarget.h"
#include "events/links/QuvLinkTable.h"
#include "gui/QuvDefaultMouseNavigator.h"
#include "media/QuvSound.h"
#include "render/QuvResourceContext.h"
#include "render/QuvScene.h"
#include "render/QuvView.h"
#include "render/QuvViewManager.h"
#include "render/QuvWindow.h"
#include "scene/QuvNode.h"

#include <osg/Notify>
#include <osgDB/Registry>
#include <osgDB/SharedStateManager>

namespace {

void makeCurrent(QuvContext* context)
{
    QuvEngineState& s = engineState();
    if (s.currentContext == context)
        return;
    s.currentContext = context;
    s.currentContextId = context->GetID();
}

// The object's own handler lists; only nodes and textures have them.
QuvEventTarget* findEventTarget(int id, int type)
{
    QuvContext& context = engineState().context();
    switch (type)
    {
    case 1: return context.nodes.get(id);
    case 15: return context.textures.get(id);
    default: return nullptr;
    }
}

} // namespace

int Quv::Context_Add()
{
    QuvEngineState& s = engineState();
    osg::ref_ptr<QuvContext> context = new QuvContext;
    int id = s.contexts.add(context.get());
    context->SetID(id);
    int previous = s.currentContextId;
    QuvContext* previousContext = s.currentContext;
    makeCurrent(context.get());

    AddResourceContext();
    if (id == 0)
    {
        for (int i = 0; i < 6; ++i)
            AddScene();
    }
    else
    {
        // Observer contexts show the main context's first scene as their own.
        context->scenes.add(s.contexts.get(0)->scenes.get(0));
    }

    context->mainUser = User_Add("MainUser", 0);
    Node_ClearParents(context->mainUser);
    AddView(0);
    AddWindow(0);

    context->linkTable = new QuvLinkTable;
    context->navigator = new QuvDefaultMouseNavigator;
    context->viewManager = new QuvViewManager(&context->views);
    context->viewManager->setViewHandler(context->navigator.get());
    context->viewManager->setWindow(context->windows.get(0));
    for (int event : {MOUSEDOWN_EVENT, MOUSEUP_EVENT, MOUSE_MOVE_EVENT, MOUSEWHEEL_EVENT, KEYDOWN_EVENT, KEYUP_EVENT})
        AddTask(event, context->viewManager.get(), -10);

    if (id == 0)
    {
        s.currentContextId = 0;
        s.controllerId = 0;
    }
    else if (previousContext)
    {
        makeCurrent(previousContext);
        s.currentContextId = previous;
    }
    return id;
}

void Quv::Context_Set(int id)
{
    if (QuvContext* context = engineState().contexts.get(id))
        makeCurrent(context);
}

int Quv::Context_Get() const { return engineState().currentContextId; }

bool Quv::Context_Remove(int id)
{
    QuvEngineState& s = engineState();
    if (!s.contexts.valid(id))
        return false;
    if (id == 0)
    {
        osg::notify(osg::FATAL) << "** ERROR: Cannot delete main context" << std::endl;
        return false;
    }
    if (s.currentContextId == id)
        Context_Set(0);
    if (s.controllerId == id)
        s.controllerId = 0;
    osg::ref_ptr<QuvContext> context = s.contexts.get(id);
    // The hub would otherwise keep feeding input to a navigator whose views are gone.
    if (context->viewManager)
        QuvEventManager::get().removeHandler(context->viewManager.get());
    // The GUI handler reads the current context at each dispatch; what it
    // still holds of this one goes now.
    if (QuvGUIHandler* gui = QuvGUIHandler::find())
        gui->forgetContext(*context);
    s.contexts.remove(id);
    context->Remove();
    return true;
}

void Quv::Context_SetController(int id)
{
    if (engineState().contexts.valid(id))
        engineState().controllerId = id;
}

int Quv::Context_GetController() const { return engineState().controllerId; }

bool Quv::Context_IsController() const { return engineState().currentContextId == engineState().controllerId; }

void Quv::Object_AddID(int id, int type)
{
    QuvEngineState& s = engineState();
    if (type == 10)
        s.networkSenders.reserveID(id);
    else if (type == 11)
        s.mailboxes.reserveID(id);
    else
        s.context().reserveID(type, id);
}

void Quv::Object_GetNodes(std::list<int>& ids) { engineState().context().nodes.appendIDs(ids); }
void Quv::Object_GetScenes(std::list<int>& ids) { engineState().context().scenes.appendIDs(ids); }
void Quv::Object_GetViews(std::list<int>& ids) { engineState().context().views.appendIDs(ids); }
void Quv::Object_GetTextures(std::list<int>& ids) { engineState().context().textures.appendIDs(ids); }

void Quv::Object_GetWindows(std::list<int>& ids, bool drawOrder)
{
    QuvContext& context = engineState().context();
    if (!drawOrder)
    {
        context.windows.appendIDs(ids);
        return;
    }
    for (const auto& entry : context.windowOrder)
        ids.push_back(entry.object->GetID());
}

void Quv::Object_AddEventHandler(int id, int type, int event, quv::EventHandler* handler, int priority)
{
    if (QuvEventTarget* target = findEventTarget(id, type))
        target->addEventHandler(event, handler, priority);
}

void Quv::Object_RemoveEventHandler(int id, int type, int event, quv::EventHandler* handler)
{
    if (QuvEventTarget* target = findEventTarget(id, type))
        target->removeEventHandler(event, handler);
}

void Quv::Object_SendEvent(int id, int type, const quv::Event& event)
{
    if (QuvEventTarget* target = findEventTarget(id, type))
        target->sendEvent(event, 0);
}

void Quv::Object_ClearCache(int flags, const char* fileName)
{
    bool everything = !fileName || !*fileName;
    osgDB::Registry* registry = osgDB::Registry::instance();
    if (flags & 1)
    {
        if (everything)
        {
            if (osgDB::SharedStateManager* shared = registry->getSharedStateManager())
                shared->prune();
            registry->clearObjectCache();
        }
        else
            registry->removeFromObjectCache(fileName);
    }
    if (flags & 2)
    {
        auto& cache = engineState().context().modelCache;
        if (everything)
        {
            registry->clearObjectCache();
            cache.clear();
        }
        else
        {
            registry->removeFromObjectCache(fileName);
            cache.erase(fileName);
        }
    }
    if (flags & 4)
    {
        if (everything)
            QuvSound::get().clearCache();
        else
            QuvSound::get().clearFileCache(fileName);
    }
}

void Quv::Object_Remove(int, int) {}
