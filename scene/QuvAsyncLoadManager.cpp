#include "scene/QuvAsyncLoadManager.h"

#include "anim/QuvAvatar.h"
#include "core/QuvEngineState.h"
#include "effects/textures/QuvTexture.h"
#include "scene/QuvLoadRequest.h"
#include "scene/QuvNode.h"
#include "scene/ThreadStates.h"

#include <vector>

QuvAsyncLoadManager& QuvAsyncLoadManager::get()
{
    osg::ref_ptr<QuvAsyncLoadManager>& held = QuvEngineState::get().asyncLoadManager;
    if (!held)
        held = new QuvAsyncLoadManager;
    return *held;
}

QuvAsyncLoadManager* QuvAsyncLoadManager::find()
{
    return QuvEngineState::exists() ? QuvEngineState::get().asyncLoadManager.get() : nullptr;
}

QuvAsyncLoadManager::QuvAsyncLoadManager()
{
    _worker.start();
}

QuvAsyncLoadManager::~QuvAsyncLoadManager()
{
    _worker.stop();
    _pending.clear();
}

void QuvAsyncLoadManager::loadNode(QuvNode* node, const char* file, const char* buffer, unsigned int size,
                                   int flags)
{
    if (!node)
        return;
    cancelLoad(node);
    queue(node, new QuvLoadNodeRequest(node, file, buffer, size, flags));
}

void QuvAsyncLoadManager::loadAvatar(QuvAvatar* avatar, const char* file, int flags)
{
    if (!avatar)
        return;
    cancelLoad(avatar);
    queue(avatar, new QuvLoadAvatarRequest(avatar, file, flags));
}

void QuvAsyncLoadManager::loadTexture(QuvTexture* texture, const char* file, const char* buffer,
                                      unsigned int size, int imageIndex, int)
{
    if (!texture)
        return;
    cancelLoad(texture);
    queue(texture, new QuvLoadTextureRequest(texture, file, buffer, size, imageIndex));
}

void QuvAsyncLoadManager::queue(quv::Object* object, QuvLoadRequest* request)
{
    osg::ref_ptr<QuvLoadRequest> held = request;
    _pending[object] = held;
    _worker.addRequest(held.get());
}

void QuvAsyncLoadManager::cancelLoad(quv::Object* object)
{
    auto entry = _pending.find(object);
    if (entry == _pending.end())
        return;
    osg::ref_ptr<QuvLoadRequest> request = entry->second;
    _worker.removeRequest(request.get());
    _pending.erase(entry);
    request->notifyCancelled();
}

void QuvAsyncLoadManager::update()
{
    _worker.releaseFinished();
    if (_pending.empty())
        return;
    if (!_compiler.renderInfo.getState())
        _compiler.renderInfo.setState(getStateForCurrentThread());
    _compiler.start();
    std::vector<osg::ref_ptr<QuvLoadRequest>> finished;
    for (auto entry = _pending.begin(); entry != _pending.end();)
    {
        QuvLoadRequest* request = entry->second.get();
        if (request->isCancelled())
            entry = _pending.erase(entry);
        else if (request->isDone() && request->finish(_compiler))
        {
            finished.emplace_back(request);
            entry = _pending.erase(entry);
        }
        else
            ++entry;
    }
    // Events go out after the walk: a handler may start or cancel loads.
    for (const osg::ref_ptr<QuvLoadRequest>& request : finished)
        request->notifyFinished();
}
