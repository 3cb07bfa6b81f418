#include "bridge/PythonApi.h"

#include "cluster/ClusterObservers.h"

#include "bridge/InterpreterHost.h"
#include "bridge/PyRef.h"
#include "cluster/ClusterCommandRun.h"
#include "core/Quv.h"

namespace {

const int COMMAND_NODE_SET_TRANSLATION = 2;
const int COMMAND_NODE_SET_ROTATION_QUAT = 194;
// View 0's own rotation, as the view messages carry it.
const unsigned OBSERVED_VIEW_ROTATION_MODE = 2;
const int LINKABLE_VIEW = 1;

void placeFigure(int node, const float* position, const float* quaternion)
{
    QuvCommandRecord record;
    record.command = COMMAND_NODE_SET_TRANSLATION;
    record.param1 = node;
    record.param2 = 0;
    record.x = position[0];
    record.y = position[1];
    record.z = position[2];
    runClusterCommand(record);
    record.command = COMMAND_NODE_SET_ROTATION_QUAT;
    record.x = quaternion[0];
    record.y = quaternion[1];
    record.z = quaternion[2];
    record.q = quaternion[3];
    runClusterCommand(record);
}

// The ints of the list, or nothing when it is not a list of `count` ints.
bool readNodes(PyObject* list, std::size_t count, std::vector<int>& nodes)
{
    if (!list || !PyList_Check(list) || static_cast<std::size_t>(PyList_Size(list)) != count)
        return false;
    for (std::size_t i = 0; i < count; ++i)
    {
        const long value = PyLong_AsLong(PyList_GetItem(list, static_cast<Py_ssize_t>(i)));
        if (value == -1 && PyErr_Occurred())
        {
            PyErr_Clear();
            return false;
        }
        nodes.push_back(static_cast<int>(value));
    }
    return true;
}

} // namespace

void ClusterObservers::reset(std::size_t clientCount)
{
    _clients.assign(clientCount, ClientEntry());
    _created = false;
    _root = -1;
    _masterFigure = -1;
}

void ClusterObservers::setClientUser(unsigned index, int userId)
{
    if (index < _clients.size())
        _clients[index].userId = userId;
}

int ClusterObservers::clientUser(std::uint64_t mask) const
{
    for (std::size_t i = 0; i < _clients.size(); ++i)
        if (mask == (std::uint64_t(2) << i))
            return _clients[i].userId;
    return -1;
}

int ClusterObservers::clientFigure(unsigned index) const
{
    return index < _clients.size() ? _clients[index].figure : -1;
}

void ClusterObservers::create(const std::string& text)
{
    if (_created)
        return;
    _created = true;
    QuvPython::PyRef dictionary(PyDict_New());
    if (!dictionary || PyDict_SetItemString(dictionary.get(), "__builtins__", PyEval_GetBuiltins()) < 0)
    {
        PyErr_Clear();
        return;
    }
    int exitCode = 0;
    if (QuvPython::RunString(text.c_str(), exitCode, dictionary.get()) != QuvPython::RUN_FINISHED)
        return;
    std::vector<int> nodes;
    if (!readNodes(PyDict_GetItemString(dictionary.get(), "nodes"), _clients.size() + 2, nodes))
        return;
    _root = nodes[0];
    _masterFigure = nodes[1];
    for (std::size_t i = 0; i < _clients.size(); ++i)
        _clients[i].figure = nodes[i + 2];
}

void ClusterObservers::applyClientView(unsigned index, const QuvClusterClientMessage& message) const
{
    const int figure = clientFigure(index);
    if (figure >= 0)
        placeFigure(figure, message.reals, message.reals + 3);
}

void ClusterObservers::loadClientUserState(unsigned index, const char* payload, std::size_t payloadSize) const
{
    if (index >= _clients.size() || _clients[index].userId < 0 || !payload)
        return;
    Quv::instance()->User_LoadState(_clients[index].userId, reinterpret_cast<const unsigned char*>(payload),
                                    static_cast<unsigned>(payloadSize + 1));
}

void ClusterObservers::moveMasterFigure() const
{
    if (_masterFigure < 0)
        return;
    Quv& quv = *Quv::instance();
    float position[3];
    float quaternion[4];
    quv.View_GetTranslation(0, position);
    quv.View_GetRotationQuat(0, quaternion, OBSERVED_VIEW_ROTATION_MODE);
    placeFigure(_masterFigure, position, quaternion);
}

void ClusterObservers::mainHeadFollowsView()
{
    Quv& quv = *Quv::instance();
    quv.User_SetTracker(quv.User_GetMain(), "head", quv.Linkable_Get(0, LINKABLE_VIEW), 0);
}
