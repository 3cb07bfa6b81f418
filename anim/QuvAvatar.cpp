#include "anim/QuvAvatar.h"

#include "anim/AvatarAnimationCallback.h"

#include <osg/Notify>
#include <osgDB/Registry>

#include <algorithm>

// --- AvatarIdRecord ---

void AvatarIdRecord::add(int id)
{
    remove(id);
    _ids.push_back(id);
}

void AvatarIdRecord::remove(int id) { _ids.erase(std::remove(_ids.begin(), _ids.end(), id), _ids.end()); }

// --- QuvAvatar ---

QuvAvatar::QuvAvatar() { SetObjectName("Avatar"); }

QuvAvatar::~QuvAvatar()
{
    if (_model.valid())
        _transform->removeChild(_model.get());
    if (_record.valid())
        _record->remove(GetID());
    _characterModel = nullptr;
    _coreModel = nullptr;
    _model = nullptr;
    if (!_filePath.empty())
    {
        osgDB::Registry* registry = osgDB::Registry::instance();
        osg::Object* cached = registry->getFromObjectCache(_filePath);
        if (dynamic_cast<osgCal3D::CoreModel*>(cached) && cached->referenceCount() == 1)
            registry->removeFromObjectCache(_filePath);
    }
    for (const osg::ref_ptr<QuvBone>& bone : _bones)
        if (bone.valid())
            bone->detachAvatar();
    _bones.clear();
}

void QuvAvatar::attachRecord(osgCal3D::Model* model, AvatarIdRecord* record)
{
    if (_record.valid() && _record != record)
        _record->remove(GetID());
    _record = record;
    if (model)
        model->setModelData(record);
    if (GetID() >= 0)
        record->add(GetID());
}

void QuvAvatar::SetID(int id)
{
    QuvNode::SetID(id);
    if (_record.valid())
        _record->add(GetID());
}

void QuvAvatar::Remove()
{
    if (_record.valid())
        _record->remove(GetID());
    QuvNode::Remove();
}

void QuvAvatar::applyTimeScale()
{
    if (_characterModel.valid())
        _characterModel->timeScale = GetObjectActive() ? _globalSpeed : 0.0f;
}

void QuvAvatar::SetObjectActive(bool active)
{
    QuvNode::SetObjectActive(active);
    applyTimeScale();
}

void QuvAvatar::setGlobalSpeed(float speed)
{
    _globalSpeed = speed;
    applyTimeScale();
}

void QuvAvatar::SetFilename(const char* fileName)
{
    QuvNode::SetFilename(fileName);
    SetObjectName(GetFilename());
}

void QuvAvatar::Reset()
{
    QuvNode::Reset();
    setGlobalSpeed(1.0f);
    osgCal3D::Model* model = _characterModel.get();
    if (!model)
        return;
    model->setLOD(1.0f);
    model->setAnimationCycleSpeed(1.0f);
    model->updateRate = 0.0f;
    for (int i = 0; i < model->getAnimationCount(); ++i)
        model->stopAnimation(i, 0.0f);
}

void QuvAvatar::rebuildScene(bool resetState)
{
    _model = _characterModel.get();
    if (!_characterModel)
        return;
    if (resetState)
        _characterModel->setCycle(-1, 0.0f);
    _characterModel->getOrCreateStateSet()->setMode(GL_CULL_FACE, osg::StateAttribute::ON);
}

void QuvAvatar::setModel(osgCal3D::CoreModel* coreModel, osgCal3D::Model* model)
{
    _coreModel = coreModel;
    _characterModel = model;
    attachRecord(model, new AvatarIdRecord);
    applyTimeScale();
    rebuildScene(true);
}

QuvNode* QuvAvatar::Copy()
{
    if (!_coreModel)
        return nullptr;
    osg::ref_ptr<QuvAvatar> copy = new QuvAvatar;
    copy->setModel(_coreModel.get(), new osgCal3D::Model(_coreModel.get()));
    return copy.release();
}

QuvNode* QuvAvatar::Clone()
{
    if (!_coreModel)
        return nullptr;
    osg::ref_ptr<QuvAvatar> clone = new QuvAvatar;
    clone->_coreModel = _coreModel;
    clone->_characterModel = _characterModel;
    clone->attachRecord(_characterModel.get(), _record.get());
    clone->rebuildScene(false);
    return clone.release();
}

void QuvAvatar::GetMatrix(float* out, int mode, const char* name)
{
    if (!name || !*name)
    {
        QuvNode::GetMatrix(out, mode, name);
        return;
    }
    const int bone = findBone(name);
    if (validBone(bone))
        getBoneMatrix(bone, out, mode);
}

void QuvAvatar::SetVisible(int value, const char* name, int flags)
{
    if (!name || !*name)
    {
        QuvNode::SetVisible(value, name, flags);
        return;
    }
    if (!_characterModel || !_characterModel->setVisibleMesh(value != 0, name))
        osg::notify(osg::WARN) << "** WARNING: Could not find subchild with name: '" << name << "'" << std::endl;
}

bool QuvAvatar::GetVisible(const char* name, int flags)
{
    if (!name || !*name)
        return QuvNode::GetVisible(name, flags);
    return _characterModel.valid() && _characterModel->getVisibleMesh(name);
}

void QuvAvatar::enableAnimationEvents(bool on)
{
    static osg::ref_ptr<AvatarAnimationCallback> callback = new AvatarAnimationCallback;
    osgCal3D::Model::setAnimationCallback(on ? callback.get() : nullptr);
}
