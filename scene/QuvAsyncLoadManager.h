#pragma once
// QuvAsyncLoadManager: loads models, characters and images without stopping the frame
// loop. A load gives its node or texture status 1 at once; one worker thread
// reads and prepares the result; each frame the manager compiles finished
// results' GL objects within a 4 ms slice, puts them in place, sets status 2
// (3 when nothing could be read) and sends "ASYNC_EVENT" to the object and
// then to the global handlers. An object has at most one pending load: a new
// load or the object's removal cancels the pending one, which announces
// status 0. Shutting down sends nothing.
//
// One per engine, made by the first asynchronous load and released at
// shutdown. Main thread only; the worker's results are released here too.

#include "core/Referenced.h"
#include "render/quvosg/IncrementalGLCompiler.h"
#include "scene/AsyncRequestHandler.h"

#include <osg/ref_ptr>

#include <map>

class QuvAvatar;
class QuvLoadRequest;
class QuvNode;
class QuvTexture;
namespace quv {
class Object;
}

class QuvAsyncLoadManager : public quv::Referenced
{
public:
    // The engine's manager, created on the first call and held until shutdown.
    static QuvAsyncLoadManager& get();
    // The manager when it exists, without creating it; null otherwise.
    static QuvAsyncLoadManager* find();

    // An empty manager whose worker runs.
    QuvAsyncLoadManager();

    // Loads a model into the node (a file, or the bytes when size is not 0;
    // the bytes are copied). Cancels a pending load of the node first.
    void loadNode(QuvNode* node, const char* file, const char* buffer, unsigned int size, int flags);
    // Loads the character of the avatar's resolved file path into the
    // avatar, replacing its placeholder; as loadNode.
    void loadAvatar(QuvAvatar* avatar, const char* file, int flags);
    // Loads an image into the texture at the image index; as loadNode.
    void loadTexture(QuvTexture* texture, const char* file, const char* buffer, unsigned int size, int imageIndex,
                     int flags);
    // Cancels the object's pending load (status 0 and its event); nothing
    // when the object has none.
    void cancelLoad(quv::Object* object);
    // The per-frame step: finishes what the worker completed, as far as the
    // frame's compile slice allows, then sends their events in order.
    void update();

protected:
    // Stops the worker and drops pending loads without finishing them or
    // sending anything.
    ~QuvAsyncLoadManager() override;

private:
    void queue(quv::Object* object, QuvLoadRequest* request);

    AsyncRequestHandler _worker;
    quvosg::IncrementalGLCompiler _compiler;
    std::map<const quv::Object*, osg::ref_ptr<QuvLoadRequest>> _pending;
};
