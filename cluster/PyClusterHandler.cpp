#include "bridge/PythonApi.h"

#include "cluster/PyClusterHandler.h"

#include "bridge/InterpreterHost.h"
#include "bridge/InterpreterLock.h"
#include "bridge/PyRef.h"
#include "cluster/PyClusterEventArguments.h"
#include "cluster/QuvClusterRecords.h"
#include "core/FloatToInt.h"
#include "core/Quv.h"

#include <algorithm>

namespace {

const std::uint64_t ALL = ~std::uint64_t(0);

// The command that repeats a transform on the clients, by kind and component.
enum Command
{
    NODE_POSITION = 2,
    NODE_SCALE = 4,
    NODE_ROTATION = 194,
    VIEW_POSITION = 133,
    VIEW_ROTATION = 157,
    VERTEX_POSITION = 304,
    MATRIX_ROW_0 = 102,
    UNIFORM_FROM_ROWS = 371,
    NODE_MATRIX_FROM_ROWS = 154,
    BONE_POSITION = 233,
    BONE_ROTATION = 232,
    USER_STATE = 92,
};

// The linkable type of uniforms, as command 371 takes it.
const float UNIFORM_LINKABLE = 6.0f;
// The rotation mode of a view's forwarded translation.
const float VIEW_TRANSLATION_MODE = 2.0f;

} // namespace

PyClusterHandler::PyClusterHandler(Sink sink, unsigned clientCount)
    : _sink(std::move(sink)), _clientCount(std::min<unsigned>(clientCount, QuvSharedBlockRecord::MAX_CLIENTS))
{
}

PyClusterHandler::~PyClusterHandler() { clearCallbacks(); }

void PyClusterHandler::forward(int command, int param1, int param2, float x, float y, float z, float q,
                               std::uint64_t mask)
{
    QuvCommandRecord record;
    record.command = command;
    record.param1 = param1;
    record.param2 = param2;
    record.x = x;
    record.y = y;
    record.z = z;
    record.q = q;
    _sink(record, mask);
}

void PyClusterHandler::handleInput(const QuvClusterTransformRecord* r)
{
    if (!r)
        return;
    const float* v = r->values;
    switch (r->kind)
    {
    case 0:
    {
        static const int commands[] = {NODE_POSITION, NODE_ROTATION, NODE_SCALE};
        if (r->component >= 0 && r->component <= 2)
            forward(commands[r->component], r->id, r->mode, v[0], v[1], v[2], v[3], _mask);
        break;
    }
    case 1:
        if (r->component == 0)
            forward(VIEW_POSITION, r->id, 0, v[0], v[1], v[2], VIEW_TRANSLATION_MODE, _mask);
        else if (r->component == 1)
            forward(VIEW_ROTATION, r->id, r->mode, v[0], v[1], v[2], v[3], _mask);
        break;
    case 2:
        if (r->component == 0)
            forward(VERTEX_POSITION, r->id, quv::truncateToInt(v[3]), v[0], v[1], v[2], static_cast<float>(r->mode),
                    _mask);
        break;
    case 3:
    {
        // Command 371's second parameter names the component its own way.
        static const int components[] = {0, 4, 1};
        if (r->component < 0 || r->component > 2)
            break;
        forward(MATRIX_ROW_0, 0, 0, v[0], v[1], v[2], v[3], _mask);
        forward(UNIFORM_FROM_ROWS, r->id, components[r->component], UNIFORM_LINKABLE, static_cast<float>(r->mode),
                0.0f, 0.0f, _mask);
        break;
    }
    case 4:
        if (r->component == 0)
            forward(BONE_POSITION, r->id, r->mode, v[0], v[1], v[2], 0.0f, _mask);
        else if (r->component == 1)
            forward(BONE_ROTATION, r->id, r->mode, v[0], v[1], v[2], v[3], _mask);
        break;
    default:
        break;
    }
}

void PyClusterHandler::setNodeMatrix(int nodeId, std::string& subNodeName, const osg::Matrixf* matrix, int mode)
{
    if (!matrix)
        return;
    for (int row = 0; row < 4; ++row)
        forward(MATRIX_ROW_0 + row, 0, 0, (*matrix)(row, 0), (*matrix)(row, 1), (*matrix)(row, 2), (*matrix)(row, 3),
                _mask);
    QuvCommandRecord record;
    record.command = NODE_MATRIX_FROM_ROWS;
    record.param1 = nodeId;
    record.param2 = mode;
    record.message = subNodeName.c_str();
    record.messageSize = static_cast<std::int32_t>(subNodeName.size());
    _sink(record, _mask);
}

void PyClusterHandler::setMask(int key, std::uint64_t mask) { _mask = key < 0 ? ALL : mask; }

void PyClusterHandler::beginFrame(const double* timeAndElapsed)
{
    if (timeAndElapsed)
        _sink(QuvClusterRecords::beginFrame(timeAndElapsed[0], timeAndElapsed[1]), ALL);
}

void PyClusterHandler::sendUserState(unsigned userId, const char* data, unsigned size)
{
    QuvCommandRecord record;
    record.command = USER_STATE;
    record.param1 = 4;
    record.param2 = static_cast<std::int32_t>(userId);
    record.message = data;
    record.messageSize = static_cast<std::int32_t>(size);
    _sink(record, ALL);
}

void PyClusterHandler::update(const quv::Event&) { _sink(QuvClusterRecords::coreUpdate(), ALL); }

void PyClusterHandler::setDrawMode(int mode) { _sink(QuvClusterRecords::displayReport(9, mode), ALL); }

void PyClusterHandler::setFramerate(int value) { _sink(QuvClusterRecords::displayReport(8, value), ALL); }

void PyClusterHandler::handleClientMessage(const QuvClusterClientMessage& message, const char* payload,
                                           std::size_t payloadSize)
{
    if (message.clientIndex >= _clientCount)
        return;
    if (message.kind == QuvClusterClientMessage::KIND_EVENT)
        callClientCallback(message, payload, payloadSize);
    else if (message.kind == QuvClusterClientMessage::KIND_ACTIVATE_DISPLAY)
        Quv::instance()->Display_Activate();
}

void PyClusterHandler::setCallback(int eventId, std::uint64_t clientMask, PyObject* callable)
{
    if (eventId < 0 || eventId >= EVENT_COUNT || !Py_IsInitialized())
        return;
    QuvPython::InterpreterLock lock;
    for (unsigned index = 0; index < _clientCount; ++index)
    {
        if (!(clientMask & (std::uint64_t(2) << index)))
            continue;
        PyObject*& slot = _callbacks[eventId][index];
        Py_XINCREF(callable);
        // The old callable may run code when it goes: the slot is already
        // the new one by then.
        PyObject* old = slot;
        slot = callable;
        Py_XDECREF(old);
    }
}

void PyClusterHandler::clearCallbacks()
{
    bool stored = false;
    for (const auto& row : _callbacks)
        for (PyObject* callable : row)
            stored = stored || callable;
    // Without an interpreter nothing could have been stored; after it ended
    // the references are gone with it.
    if (!stored || !Py_IsInitialized())
        return;
    QuvPython::InterpreterLock lock;
    for (auto& row : _callbacks)
        for (PyObject*& slot : row)
        {
            PyObject* old = slot;
            slot = nullptr;
            Py_XDECREF(old);
        }
}

void PyClusterHandler::callClientCallback(const QuvClusterClientMessage& message, const char* payload,
                                          std::size_t payloadSize)
{
    if (message.eventId >= static_cast<std::uint32_t>(EVENT_COUNT) || message.clientIndex >= _clientCount ||
        !_callbacks[message.eventId][message.clientIndex])
        return;
    QuvPython::InterpreterLock lock;
    // The callback may replace itself: hold it for the time of the call.
    QuvPython::PyRef callable = QuvPython::PyRef::borrow(_callbacks[message.eventId][message.clientIndex]);
    QuvPython::PyRef arguments(ClusterEventArguments(message, payload, payloadSize));
    if (!arguments)
    {
        QuvPython::PrintError();
        return;
    }
    _eventSourceMask = std::uint64_t(2) << message.clientIndex;
    QuvPython::PyRef result(PyObject_Call(callable.get(), arguments.get(), nullptr));
    if (!result)
        QuvPython::PrintError();
    _eventSourceMask = 1;
}
