#include "events/links/QuvLink.h"

#include "core/MatrixUtils.h"
#include "core/QuvGlobalState.h"
#include "core/QuvOptions.h"
#include "events/QuvClusterHandler.h"
#include "events/links/QuvLinkableCallbackSource.h"
#include "events/links/TempDestLinkable.h"

#include <osg/Quat>
#include <osg/Vec3d>

#include <algorithm>

struct QuvLink::Values
{
    quv::Linkable* source = nullptr;
    int sourceType = 0;
    bool position = false;    // P: the position is written
    bool rotation = false;    // R: the orientation is written
    bool scale = false;       // S: the scale is written
    bool orientation = false; // O: the orientation is carried through the stages
    bool fromMatrix = false;
    osg::Vec3d positionValue{0.0, 0.0, 0.0};
    osg::Vec3d scaleValue{0.0, 0.0, 0.0};
    osg::Quat orientationValue{0.0, 0.0, 0.0, 1.0};
};

QuvLink::QuvLink(quv::Linkable* source, quv::Linkable* destination, std::uint64_t clusterMask)
    : _clusterMask(clusterMask), _source(source)
{
    setDestination(destination);
}

QuvLink::~QuvLink()
{
    _tempDestination = nullptr;
    clearOperators();
    unregisterAll();
    _destination = nullptr;
    _source = nullptr;
}

void QuvLink::Remove()
{
    quv::Linkable::Remove();
    _tempDestination = nullptr;
    clearOperators();
    _resetOperator = -1;
    unregisterAll();
    _destination = nullptr;
    _source = nullptr;
}

// --- Source and destination ---

void QuvLink::setSource(quv::Linkable* source)
{
    if (source)
        _source = source;
}

void QuvLink::setDestination(quv::Linkable* destination)
{
    if (auto* current = dynamic_cast<QuvLinkableCallbackSource*>(_destination.get()))
        unregisterFrom(current);
    _destination = destination;
    if (auto* next = dynamic_cast<QuvLinkableCallbackSource*>(destination))
        registerWith(next);
}

void QuvLink::setOffset(float x, float y, float z)
{
    _offset[0] = x;
    _offset[1] = y;
    _offset[2] = z;
}

void QuvLink::getOffset(float* out) const
{
    out[0] = _offset[0];
    out[1] = _offset[1];
    out[2] = _offset[2];
}

// --- As a linkable ---

int QuvLink::getSourceType() const
{
    // Links that read each other would ask each other for ever.
    if (_askingSource)
        return 0;
    _askingSource = true;
    const int offered = _source ? _source->getSourceType() : 0;
    _askingSource = false;
    return (offered | _sourceMaskOverride) & _mask;
}

bool QuvLink::getPosition(float* out, int)
{
    evaluateDestination();
    if (!(_tempDestination->received() & 1))
        return false;
    std::copy(_tempDestination->position(), _tempDestination->position() + 3, out);
    return true;
}

bool QuvLink::getOrientation(float* out, int)
{
    evaluateDestination();
    if (!(_tempDestination->received() & 2))
        return false;
    std::copy(_tempDestination->orientation(), _tempDestination->orientation() + 4, out);
    return true;
}

bool QuvLink::getScale(float* out, int)
{
    evaluateDestination();
    if (!(_tempDestination->received() & 4))
        return false;
    std::copy(_tempDestination->scale(), _tempDestination->scale() + 3, out);
    return true;
}

bool QuvLink::getMatrix(float* out, int)
{
    evaluateDestination();
    const TempDestLinkable& got = *_tempDestination;
    if (!got.received())
        return false;
    osg::Matrixd m;
    if (got.received() & 4)
        m = osg::Matrixd::scale(got.scale()[0], got.scale()[1], got.scale()[2]);
    if (got.received() & 2)
    {
        const float* q = got.orientation();
        m.postMult(osg::Matrixd::rotate(osg::Quat(q[0], q[1], q[2], q[3])));
    }
    if (got.received() & 1)
        m.setTrans(got.position()[0], got.position()[1], got.position()[2]);
    for (int i = 0; i < 16; ++i)
        out[i] = static_cast<float>(m.ptr()[i]);
    return true;
}

bool QuvLink::setMatrix(const float*, int)
{
    return false;
}

void QuvLink::linkableRead(QuvLinkableCallbackSource*)
{
    update(false);
}

// --- Update ---

void QuvLink::evaluateDestination()
{
    if (!_tempDestination)
        _tempDestination = new TempDestLinkable;
    osg::ref_ptr<quv::Linkable> real = _destination;
    _destination = _tempDestination;
    _tempDestination->clear();
    update(true);
    _destination = real;
}

void QuvLink::update(bool force)
{
    if (_updating)
        return;
    if (!force && (!_enabled || !_active))
        return;
    // Held for the whole update: a read below may run other links or swap
    // the destination for the temporary one and back.
    osg::ref_ptr<quv::Linkable> source = _source;
    osg::ref_ptr<quv::Linkable> destination = _destination;
    if (!source || !destination)
        return;

    Values v;
    v.source = source.get();
    v.sourceType = source->getSourceType();
    const int available = v.sourceType | _sourceMaskOverride;
    const int channels = _mask & destination->getDestType() & available;
    v.position = (channels & 1) != 0;
    v.rotation = (channels & 2) != 0;
    v.scale = (channels & 4) != 0;
    v.orientation = (available & 2) != 0;
    if (!(v.position || v.rotation || v.scale))
        return;

    _updating = true;
    v.fromMatrix = readMatrixSource(v);
    if (v.scale && !v.fromMatrix)
        readScale(v);
    if (v.orientation)
        readOrientation(v);
    if (v.position)
        readPosition(v);
    applyMatrixStage(v);

    QuvGlobalState& global = QuvGlobalState::get();
    QuvClusterHandler* cluster = global.getClusterHandler();
    if (cluster)
    {
        cluster->setMask(_id, _clusterMask);
        global.applyLocally = (_clusterMask & 1) != 0;
    }
    // The destination captured above: a nested evaluation may have swapped
    // _destination for the temporary one meanwhile.
    writeDestination(v, *destination);
    if (cluster)
    {
        cluster->setMask(-1, 0);
        global.applyLocally = true;
    }
    _updating = false;
}

bool QuvLink::readMatrixSource(Values& v)
{
    auto* matrixSource = dynamic_cast<QuvMatrixLinkable*>(v.source);
    if (!matrixSource)
        return false;
    float values[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                        0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    if (!matrixSource->getMatrix(values, _sourceFlag))
        return false;
    const osg::Matrixd m(values);
    if (v.position)
        v.positionValue = m.getTrans();
    if (v.orientation)
        v.orientationValue = MatrixUtils::getQuat(m);
    if (v.scale)
        v.scaleValue = MatrixUtils::getScale(m);
    return true;
}

void QuvLink::readScale(Values& v)
{
    if (!(v.sourceType & 4))
    {
        v.scaleValue.set(1.0, 1.0, 1.0);
        return;
    }
    float s[3];
    if (v.source->getScale(s, _sourceFlag))
        v.scaleValue.set(s[0], s[1], s[2]);
    else
        v.scale = false;
}

void QuvLink::readOrientation(Values& v)
{
    if (!v.fromMatrix)
    {
        if (v.sourceType & 2)
        {
            float q[4] = {0.0f, 0.0f, 0.0f, 1.0f};
            if (v.source->getOrientation(q, _sourceFlag))
                v.orientationValue.set(q[0], q[1], q[2], q[3]);
            else
                v.orientation = false;
        }
        else
            v.orientationValue.set(0.0, 0.0, 0.0, 1.0);
    }
    if (v.orientation && !_orientationStage.empty())
    {
        osg::Matrixd m = osg::Matrixd::rotate(v.orientationValue);
        applyStage(_orientationStage, m);
        v.orientationValue.set(m);
    }
}

void QuvLink::readPosition(Values& v)
{
    if (!v.fromMatrix)
    {
        if (v.sourceType & 1)
        {
            float p[3];
            if (v.source->getPosition(p, _sourceFlag))
                v.positionValue.set(p[0], p[1], p[2]);
            else
                v.position = false;
        }
        else
            v.positionValue.set(0.0, 0.0, 0.0);
    }
    if (!v.position)
        return;
    v.positionValue += osg::Vec3d(_offset[0], _offset[1], _offset[2]);
    if (!_positionStage.empty())
    {
        osg::Matrixd m = osg::Matrixd::translate(v.positionValue);
        applyStage(_positionStage, m);
        v.positionValue = m.getTrans();
    }
}

void QuvLink::applyMatrixStage(Values& v)
{
    if (_matrixStage.empty())
        return;
    osg::Matrixd m;
    if (v.scale)
        m = osg::Matrixd::scale(v.scaleValue);
    if (v.orientation)
        m.postMult(osg::Matrixd::rotate(v.orientationValue));
    if (v.position)
        m.setTrans(v.positionValue);
    applyStage(_matrixStage, m);
    if (v.scale)
        v.scaleValue = MatrixUtils::getScale(m);
    if (v.rotation && v.orientation)
        v.orientationValue = MatrixUtils::getQuat(m);
    if (v.position)
        v.positionValue = m.getTrans();
}

void QuvLink::writeDestination(const Values& v, quv::Linkable& destination)
{
    if (v.scale)
        destination.setScale(static_cast<float>(v.scaleValue.x()), static_cast<float>(v.scaleValue.y()),
                              static_cast<float>(v.scaleValue.z()), _destinationFlag);
    if (v.rotation && v.orientation)
    {
        const osg::Quat& q = v.orientationValue;
        destination.setOrientation(static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
                                    static_cast<float>(q.w()), _destinationFlag);
    }
    if (v.position)
        destination.setPosition(static_cast<float>(v.positionValue.x()), static_cast<float>(v.positionValue.y()),
                                 static_cast<float>(v.positionValue.z()), _destinationFlag);
}

void QuvLink::applyStage(const Stage& stage, osg::Matrixd& m)
{
    for (const Stage::Entry& entry : stage)
        entry.object->apply(m);
}

// --- Operators ---

QuvLink::Stage* QuvLink::stageFor(int stage)
{
    switch (stage)
    {
    case 0: return &_matrixStage;
    case 1: return &_positionStage;
    case 2: return &_orientationStage;
    default: return nullptr;
    }
}

int QuvLink::addOperator(int type, int priority, int stage)
{
    Stage* list = stageFor(stage);
    if (!list)
        return -1;
    osg::ref_ptr<Operator> op = Operator::create(type);
    if (!op)
        return -1;
    list->add(op.get(), priority);
    return _operators.add(op.get());
}

void QuvLink::removeOperator(int index)
{
    osg::ref_ptr<Operator> op = _operators.get(index);
    if (!op)
        return;
    _matrixStage.remove(op.get());
    _positionStage.remove(op.get());
    _orientationStage.remove(op.get());
    _operators.remove(index);
    if (_resetOperator == index)
        _resetOperator = -1;
}

void QuvLink::setOperatorParameters(int index, float x, float y, float z, float w)
{
    if (Operator* op = _operators.get(index))
        op->setParameters(x, y, z, w);
}

void QuvLink::getOperatorParameters(int index, float* out) const
{
    if (const Operator* op = _operators.get(index))
        op->getParameters(out);
}

void QuvLink::clearOperators()
{
    _matrixStage.clear();
    _positionStage.clear();
    _orientationStage.clear();
    _operators.clear();
}

osg::Quat QuvLink::orientationBeforeReset(const osg::Quat& source, int priority) const
{
    if (_orientationStage.empty())
        return source;
    osg::Matrixd m = osg::Matrixd::rotate(source);
    for (const Stage::Entry& entry : _orientationStage)
    {
        if (entry.priority > priority)
            break;
        entry.object->apply(m);
    }
    osg::Quat q;
    q.set(m);
    return q;
}

void QuvLink::reset(int flags)
{
    osg::ref_ptr<quv::Linkable> source = _source;
    if (!source)
        return;
    const int type = source->getSourceType();
    if (flags & 0x40)
    {
        clearOperators();
        _resetOperator = -1;
    }
    if ((flags & 7) && (type & 1))
    {
        float p[3];
        if (source->getPosition(p, _sourceFlag))
            for (int axis = 0; axis < 3; ++axis)
                if (flags & (1 << axis))
                    _offset[axis] = -p[axis];
    }
    if ((flags & (0x08 | 0x10 | 0x80)) && (type & 2))
    {
        float q[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        if (!source->getOrientation(q, _sourceFlag))
            return;
        if (_resetOperator != -1)
            removeOperator(_resetOperator);
        _resetOperator = -1;
        const QuvOptions* options = QuvGlobalState::get().options.get();
        const int priority = options ? options->getInt("quv.link.resetOriPriority", -10) : -10;
        const osg::Quat current = orientationBeforeReset(osg::Quat(q[0], q[1], q[2], q[3]), priority);
        osg::Quat cancel;
        int opType = 1;
        if (flags & 0x08)
            cancel = current.inverse();
        else if (flags & 0x10)
        {
            cancel = current.inverse();
            opType = 0;
        }
        else
        {
            double euler[3];
            MatrixUtils::getEuler(osg::Matrixd::rotate(current), euler);
            cancel = MatrixUtils::quatFromEuler(-euler[0], 0.0, 0.0);
        }
        _resetOperator = addOperator(opType, priority, 2);
        setOperatorParameters(_resetOperator, static_cast<float>(cancel.x()), static_cast<float>(cancel.y()),
                              static_cast<float>(cancel.z()), static_cast<float>(cancel.w()));
    }
    else if (flags & 0x20)
    {
        if (_resetOperator != -1)
            removeOperator(_resetOperator);
        _resetOperator = -1;
    }
}
