#include "events/plugins/QuvPlugin.h"

#include "core/MatrixUtils.h"
#include "events/plugins/PluginText.h"

#include <osg/Notify>
#include <osgDB/DynamicLibrary>

#include <cstdio>
#include <cstring>

namespace {

const std::size_t kCommandTextSize = 128;

// Clears what the engine owns or the plug-in sets anew for each instance.
void prepare(QuvSensorRecord& record)
{
    record.size = 7;
    record.data = nullptr;
    record.commandText = nullptr;
    record.object = nullptr;
}

} // namespace

QuvPlugin::QuvPlugin(osgDB::DynamicLibrary* library, const std::string& filename, Kind kind)
    : _library(library), _filename(filename), _kind(kind)
{
}

QuvPlugin::~QuvPlugin()
{
    delete[] _record.data;
    delete[] _record.commandText;
}

int QuvPlugin::getSourceType() const
{
    int type = 0;
    if (_record.flags & QUV_SENSOR_POSITION)
        type |= 1;
    if (_record.flags & (QUV_SENSOR_ORIENTATION | QUV_SENSOR_ORIENTATION2))
        type |= 2;
    return type;
}

bool QuvPlugin::getPosition(float* xyz, int)
{
    if (!(_record.flags & QUV_SENSOR_POSITION) || !_record.data)
        return false;
    std::memcpy(xyz, _record.data, 3 * sizeof(float));
    return true;
}

bool QuvPlugin::getOrientation(float* xyzw, int)
{
    if (!(_record.flags & (QUV_SENSOR_ORIENTATION | QUV_SENSOR_ORIENTATION2)) || !_record.data)
        return false;
    if (_record.flags & QUV_SENSOR_QUATERNION)
    {
        // A block of fewer than 7 floats has no room for a quaternion.
        if (_record.size < 7)
            return false;
        std::memcpy(xyzw, _record.data + 3, 4 * sizeof(float));
        return true;
    }
    if (_record.size < 6)
        return false;
    const osg::Quat q = MatrixUtils::quatFromEuler(_record.data[3], _record.data[4], _record.data[5]);
    for (int i = 0; i < 4; ++i)
        xyzw[i] = static_cast<float>(q[i]);
    return true;
}

QuvPlugin* QuvPlugin::load(osgDB::DynamicLibrary* library, const char* name, Kind kind)
{
    static const char* const required[] = {"QuerySensor", "InitializeSensor", "UpdateSensor", "ResetSensor",
                                           "CloseSensor"};
    osg::ref_ptr<QuvPlugin> plugin = new QuvPlugin(library, name, kind);
    QuvSensorRecord& record = plugin->_record;
    for (int i = 0; i < 5; ++i)
    {
        plugin->_entries[i] = reinterpret_cast<QuvSensorEntry>(library->getProcAddress(required[i]));
        if (!plugin->_entries[i])
        {
            osg::notify(osg::FATAL) << "** ERROR: Plug-in " << required[i] << "() not defined for " << name
                                   << std::endl;
            return nullptr;
        }
    }
    plugin->_entries[CommandEntry] = reinterpret_cast<QuvSensorEntry>(library->getProcAddress("CommandSensor"));
    std::memcpy(record.entries, plugin->_entries, sizeof(record.entries));
    record.flags = 0;
    prepare(record);
    PluginText::fillName(record.name, name);
    record.description[0] = '\0';
    plugin->call(QueryEntry);
    record.description[sizeof(record.description) - 1] = '\0';
    std::printf("%-25s\t%s\n", record.name, record.description);
    std::fflush(stdout);
    return plugin.release();
}

QuvPlugin* QuvPlugin::clone() const
{
    auto* copy = new QuvPlugin(_library.get(), _filename, _kind);
    std::memcpy(copy->_record.name, _record.name, sizeof(_record.name));
    std::memcpy(copy->_record.description, _record.description, sizeof(_record.description));
    std::memcpy(copy->_entries, _entries, sizeof(_entries));
    std::memcpy(copy->_record.entries, _entries, sizeof(_entries));
    copy->_record.flags = _record.flags;
    prepare(copy->_record);
    return copy;
}

bool QuvPlugin::initialize()
{
    delete[] _record.data;
    delete[] _record.commandText;
    _record.status = 1;
    prepare(_record);
    call(InitializeEntry);
    if (_record.size < 3)
        _record.size = 3;
    if (_record.status == 0)
        return false;
    _record.data = new float[_record.size]();
    return true;
}

void QuvPlugin::update() { call(UpdateEntry); }

void QuvPlugin::reset() { call(ResetEntry); }

void QuvPlugin::command(float value, float x, float y, float z, const char* text)
{
    if (!_entries[CommandEntry])
        return;
    _record.value = value;
    if (_record.data)
    {
        _record.data[0] = x;
        _record.data[1] = y;
        _record.data[2] = z;
    }
    if (!_record.commandText)
        _record.commandText = new char[kCommandTextSize]();
    PluginText::copyCut(_record.commandText, kCommandTextSize, text);
    call(CommandEntry);
}

void QuvPlugin::close()
{
    if (_closed)
        return;
    _closed = true;
    call(CloseEntry);
    _record.object = nullptr;
}

void QuvPlugin::call(Entry entry)
{
    // A closed instance is never driven again: its plug-in state is gone.
    if (_entries[entry] && (!_closed || entry == CloseEntry))
        _entries[entry](&_record);
}
