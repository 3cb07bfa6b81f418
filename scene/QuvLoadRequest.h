#pragma once
// The asynchronous load requests: a model into a node, a character into an
// avatar, an image into a texture. The constructor (main thread) sets the object's load status to 1
// and takes everything run needs (file name, a private copy of the buffer,
// option snapshots); run reads and prepares on the worker without touching
// the object; finish (main thread) puts the result in place and sets status
// 2 or 3; the notify operations send "ASYNC_EVENT" (id, object type, status)
// to the object's own handlers and then, unless stopped, to the global ones.
//
// Status: 0 cancelled, 1 loading, 2 loaded, 3 failed.

#include "scene/AsyncRequestHandler.h"
#include "scene/LoaderUtils.h"

#include "render/quvosg/IncrementalGLCompiler.h"

#include "platform/cal3d/CoreModel.h"
#include "platform/cal3d/Model.h"

#include <osg/Image>
#include <osg/Node>

#include <string>
#include <vector>

class QuvAvatar;
class QuvEventTarget;
class QuvNode;
class QuvTexture;
namespace quv {
class Object;
}

class QuvLoadRequest : public AsyncRequest
{
public:
    // The object the request loads into.
    quv::Object* getObject() const { return _object.get(); }
    // Sends the status event to the object and, unless stopped, globally.
    virtual void notifyFinished();
    // Status 0, then the status event.
    virtual void notifyCancelled();
    // Main thread: puts the result in place within the compiler's time
    // slice; false while it is not ready (tried again next frame).
    virtual bool finish(quvosg::IncrementalGLCompiler& compiler) = 0;

protected:
    QuvLoadRequest(quv::Object* object, QuvEventTarget* target, const char* file, const char* buffer,
                   unsigned int size);
    ~QuvLoadRequest() override;

    virtual void setStatus(int status) = 0;
    virtual int getStatus() const = 0;

    // The file name (for a buffer, the name whose extension picks the reader).
    const std::string& fileName() const { return _fileName; }
    // The private copy of the buffer; empty for a file.
    const std::vector<char>& buffer() const { return _buffer; }

private:
    osg::ref_ptr<quv::Object> _object;
    QuvEventTarget* _target;
    std::string _fileName;
    std::vector<char> _buffer;
};

// A request whose object is a node: the node keeps the load status.
class QuvLoadIntoNodeRequest : public QuvLoadRequest
{
protected:
    // Sets the node's status to 1.
    QuvLoadIntoNodeRequest(QuvNode* node, const char* file, const char* buffer, unsigned int size);
    ~QuvLoadIntoNodeRequest() override;

    void setStatus(int status) override;
    int getStatus() const override;
    QuvNode* node() const;
};

class QuvLoadNodeRequest : public QuvLoadIntoNodeRequest
{
public:
    // Snapshots "quv.model.hint", "quv.model.optimize" and "quv.texture.share".
    QuvLoadNodeRequest(QuvNode* node, const char* file, const char* buffer, unsigned int size, int flags);

    // Reads the model, then (unless cancelled) bound, shared state, optimizer,
    // hint, generated effects, and gathers its GL objects.
    void run() override;
    // Compiles the GL objects within the slice; then the handler calls found
    // in the model are replayed and the model replaces the placeholder (status
    // 2), or status 3 without a model.
    bool finish(quvosg::IncrementalGLCompiler& compiler) override;

protected:
    ~QuvLoadNodeRequest() override;

private:
    quvosg::GLCompileSet _compileSet;
    osg::ref_ptr<osg::Node> _model;
    LoaderUtils::LoadHandlerCalls _calls;
    int _flags;
    int _hint;
    int _optimize;
    int _share;
};

class QuvLoadAvatarRequest : public QuvLoadIntoNodeRequest
{
public:
    // Snapshots "quv.model.hint", "quv.texture.share" and the avatar's
    // resolved file path, which the worker reads.
    QuvLoadAvatarRequest(QuvAvatar* avatar, const char* file, int flags);

    // Reads the core model (shared through the object cache), then (unless
    // cancelled) builds a character model over it: bound, shared state,
    // hint, generated effects, and gathers its GL objects.
    void run() override;
    // Compiles the GL objects within the slice; then the pair replaces the
    // placeholder (status 2), or status 3 without a model.
    bool finish(quvosg::IncrementalGLCompiler& compiler) override;

protected:
    ~QuvLoadAvatarRequest() override;

private:
    QuvAvatar* avatar() const;

    quvosg::GLCompileSet _compileSet;
    osg::ref_ptr<osgCal3D::CoreModel> _coreModel;
    osg::ref_ptr<osgCal3D::Model> _model;
    std::string _resolvedPath;
    int _flags;
    int _hint;
    int _share;
};

class QuvLoadTextureRequest : public QuvLoadRequest
{
public:
    QuvLoadTextureRequest(QuvTexture* texture, const char* file, const char* buffer, unsigned int size,
                          int imageIndex);

    // Reads the image: a file with the registry's own options, a buffer
    // through the buffer reader. Never looks at the cancelled flag.
    void run() override;
    // Installs the image at the index (status 2), or status 3 without one.
    bool finish(quvosg::IncrementalGLCompiler& compiler) override;

protected:
    ~QuvLoadTextureRequest() override;
    void setStatus(int status) override;
    int getStatus() const override;

private:
    QuvTexture* texture() const;

    osg::ref_ptr<osg::Image> _image;
    int _imageIndex;
};
