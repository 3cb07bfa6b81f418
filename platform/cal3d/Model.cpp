#include "platform/cal3d/Model.h"

#include "platform/cal3d/Mixer.h"
#include "platform/cal3d/SubMesh.h"

#include <cal3d/cal3d.h>

#include <osg/NodeCallback>
#include <osg/NodeVisitor>

#include <algorithm>

namespace osgCal3D {

namespace {

osg::ref_ptr<StateCallback>& animationCallback()
{
    static osg::ref_ptr<StateCallback> callback;
    return callback;
}

// The models stepped in an update traversal whose notices are not out yet.
std::vector<osg::ref_ptr<Model>>& queuedModels()
{
    static std::vector<osg::ref_ptr<Model>> models;
    return models;
}

} // namespace

// Steps the model once per frame number by the scaled simulation time.
class Model::UpdateCallback : public osg::NodeCallback
{
public:
    void operator()(osg::Node* node, osg::NodeVisitor* visitor) override
    {
        const osg::FrameStamp* stamp = visitor ? visitor->getFrameStamp() : nullptr;
        auto* model = static_cast<Model*>(node);
        if (stamp && visitor->getVisitorType() == osg::NodeVisitor::UPDATE_VISITOR &&
            static_cast<int>(stamp->getFrameNumber()) != _lastFrame)
        {
            _lastFrame = static_cast<int>(stamp->getFrameNumber());
            const double now = stamp->getSimulationTime();
            const double elapsed = _started ? std::max(0.0, now - _lastTime) : 0.0;
            _started = true;
            _lastTime = now;
            _realSum += elapsed;
            _scaledSum += elapsed * model->timeScale;
            if (model->updateRate <= 0.0f || _realSum * model->updateRate >= 1.0)
            {
                const float step = static_cast<float>(_scaledSum);
                _realSum = _scaledSum = 0.0;
                model->step(step);
                if (model->_mixer->hasNotices())
                    queuedModels().push_back(model);
            }
        }
        traverse(node, visitor);
    }

private:
    int _lastFrame = -1;
    bool _started = false;
    double _lastTime = 0.0;
    double _realSum = 0.0;
    double _scaledSum = 0.0;
};

void Model::CalModelDeleter::operator()(CalModel* model) const { delete model; }

Model::Model(CoreModel* coreModel) : _coreModel(coreModel), _calModel(new CalModel(coreModel->getCalCoreModel()))
{
    _calModel->setUserData(this);
    CalAbstractMixer* original = _calModel->getAbstractMixer();
    _mixer = new Mixer(_calModel.get());
    _calModel->setAbstractMixer(_mixer);
    delete original;

    CalCoreModel* core = coreModel->getCalCoreModel();
    for (int mesh = 0; mesh < core->getCoreMeshCount(); ++mesh)
        _calModel->attachMesh(mesh);
    _calModel->setMaterialSet(0);
    _meshVisible.assign(static_cast<std::size_t>(core->getCoreMeshCount()), true);
    _mixer->updateSkeleton();
    _calModel->getMorphTargetMixer()->update(0.0f);
    for (int mesh = 0; mesh < core->getCoreMeshCount(); ++mesh)
    {
        CalMesh* calMesh = _calModel->getMesh(mesh);
        for (int submesh = 0; submesh < calMesh->getSubmeshCount(); ++submesh)
        {
            const int material = calMesh->getSubmesh(submesh)->getCoreMaterialId();
            osg::ref_ptr<SubMesh> drawable =
                new SubMesh(_calModel.get(), mesh, submesh, coreModel->getMaterialStateSet(material));
            _subMeshes.push_back(drawable);
            addDrawable(drawable.get());
        }
    }
    setDataVariance(osg::Object::DYNAMIC);
    setUpdateCallback(new UpdateCallback);
}

Model::~Model() = default;

osg::Referenced* Model::getUserData(CalModel* model)
{
    auto* owner = model ? static_cast<Model*>(model->getUserData()) : nullptr;
    return owner ? owner->_modelData.get() : nullptr;
}

int Model::getAnimationID(CalModel* model, CalAnimation* animation)
{
    if (!model || !animation)
        return -1;
    CalCoreModel* core = model->getCoreModel();
    for (int i = 0; i < core->getCoreAnimationCount(); ++i)
        if (core->getCoreAnimation(i) == animation->getCoreAnimation())
            return i;
    return -1;
}

void Model::setAnimationCallback(StateCallback* callback) { animationCallback() = callback; }

void Model::dispatchQueuedNotices()
{
    // Taken first: a model queued while these go out waits for the next call.
    std::vector<osg::ref_ptr<Model>> models;
    models.swap(queuedModels());
    for (const osg::ref_ptr<Model>& model : models)
        model->dispatchNotices();
}

void Model::dispatchNotices()
{
    std::vector<Mixer::Notice> notices = _mixer->takeNotices();
    osg::ref_ptr<StateCallback> callback = animationCallback();
    if (notices.empty() || !callback)
        return;
    // A receiver may remove the avatar that holds this model.
    osg::ref_ptr<Model> self(this);
    for (const Mixer::Notice& notice : notices)
    {
        if (notice.ended)
            callback->animationEnded(_calModel.get(), notice.animation.get(), notice.userTriggered);
        else
            callback->animationFadingOut(_calModel.get(), notice.animation.get(), notice.userTriggered);
    }
}

void Model::update(float seconds)
{
    step(seconds);
    dispatchNotices();
}

void Model::step(float seconds)
{
    _mixer->updateAnimation(seconds);
    _mixer->updateSkeleton();
    _calModel->getMorphTargetMixer()->update(seconds);
    for (const osg::ref_ptr<SubMesh>& drawable : _subMeshes)
        if (_meshVisible[static_cast<std::size_t>(drawable->getMeshIndex())])
            drawable->skin();
    dirtyBound();
}

// --- Animations ---

bool Model::startAction(int index, float delayIn, float delayOut, float weightTarget, bool autoLock,
                        float startTime, float speed)
{
    if (!EnsureAnimationLoaded(index))
        return false;
    return _mixer->startAction(index, delayIn, delayOut, weightTarget, autoLock, startTime, speed);
}

void Model::stopAction(int index, float delay)
{
    if (!validAnimation(index))
        return;
    _mixer->stopAction(index, delay);
    dispatchNotices();
}

bool Model::startCycle(int index, float weight, float delay)
{
    if (!EnsureAnimationLoaded(index))
        return false;
    _mixer->startCycle(index, weight, delay);
    return true;
}

void Model::stopCycle(int index, float delay)
{
    if (!validAnimation(index))
        return;
    _mixer->stopCycle(index, delay);
    dispatchNotices();
}

void Model::setCycle(int index, float delay)
{
    if (index != -1 && !EnsureAnimationLoaded(index))
        return;
    _mixer->setCycle(index, delay);
    dispatchNotices();
}

void Model::stopAnimation(int index, float delay)
{
    if (!validAnimation(index))
        return;
    _mixer->stopAction(index, delay);
    _mixer->stopCycle(index, delay);
    dispatchNotices();
}

float Model::getDuration(int index)
{
    if (!EnsureAnimationLoaded(index))
        return 0.0f;
    return _coreModel->getCalCoreModel()->getCoreAnimation(index)->getDuration();
}

void Model::setAnimationActionTime(int index, float time) { _mixer->setActionTime(index, time); }
void Model::setAnimationCycleTime(float time) { _mixer->setCycleTime(time); }
void Model::setAnimationActionSpeed(int index, float speed) { _mixer->setActionSpeed(index, speed); }
void Model::setAnimationCycleSpeed(float speed) { _mixer->setCycleSpeed(speed); }
float Model::getAnimationActionTime(int index) const { return _mixer->getActionTime(index); }
float Model::getAnimationActionSpeed(int index) const { return _mixer->getActionSpeed(index); }
float Model::getAnimationCycleTime() const { return _mixer->getCycleTime(); }
float Model::getAnimationCycleSpeed() const { return _mixer->getCycleSpeed(); }
bool Model::getActionRunning(int index) const { return validAnimation(index) && _mixer->isActionRunning(index); }
bool Model::getActionRunning() const { return _mixer->isActionRunning(-1); }
bool Model::getCycleRunning(int index) const { return validAnimation(index) && _mixer->isCycleRunning(index); }
bool Model::getCycleRunning() const { return _mixer->isCycleRunning(-1); }
int Model::getAnimationCount() const { return _coreModel->getAnimationCount(); }
const char* Model::getAnimationName(int index) const { return _coreModel->getAnimationName(index); }
int Model::getAnimationID(const std::string& name) const { return _coreModel->getAnimationID(name); }
bool Model::EnsureAnimationLoaded(int index) { return _coreModel->ensureAnimationLoaded(index); }
void Model::setLOD(float level) { _calModel->setLodLevel(level); }

// --- Meshes and morphs ---

int Model::getMeshCount() const { return _coreModel->getMeshCount(); }
const char* Model::getMeshName(int index) const { return _coreModel->getMeshName(index); }
int Model::getMeshID(const std::string& name) const { return _coreModel->getMeshID(name); }

bool Model::setVisibleMesh(bool state, const std::string& name)
{
    const int mesh = getMeshID(name);
    if (mesh < 0)
        return false;
    _meshVisible[static_cast<std::size_t>(mesh)] = state;
    for (const osg::ref_ptr<SubMesh>& drawable : _subMeshes)
        if (drawable->getMeshIndex() == mesh)
        {
            drawable->setNodeMask(state ? ~0u : 0u);
            if (state)
                drawable->skin();
        }
    dirtyBound();
    return true;
}

bool Model::getVisibleMesh(const std::string& name) const
{
    const int mesh = getMeshID(name);
    return mesh >= 0 && _meshVisible[static_cast<std::size_t>(mesh)];
}

int Model::getMorphCount() const { return _coreModel->getMorphCount(); }
const char* Model::getMorphName(int index) const { return _coreModel->getMorphName(index); }
int Model::getMorphID(const std::string& name) const { return _coreModel->getMorphID(name); }

void Model::setMorph(int index, float weight)
{
    if (!validMorph(index))
        return;
    CalMorphTargetMixer* morphs = _calModel->getMorphTargetMixer();
    morphs->blend(index, weight, 0.0f);
    morphs->update(0.0f);
}

float Model::getMorph(int index) const
{
    return validMorph(index) ? _calModel->getMorphTargetMixer()->getCurrentWeight(index) : 0.0f;
}

void Model::clearMorph()
{
    for (int i = 0; i < getMorphCount(); ++i)
        setMorph(i, 0.0f);
}

} // namespace osgCal3D
