#pragma once
// QuvPlugin: one instance of a sensor or renderer plug-in library (object
// type 19). The engine polls a sensor every frame, and a renderer each time
// its drawable is drawn; the data block is offered to links as a position and
// orientation source. Every instance of a library is updated and closed, not
// only the first.

#include "core/Linkable.h"
#include "events/plugins/QuvSensorRecord.h"

#include <osg/ref_ptr>

#include <string>

namespace osgDB {
class DynamicLibrary;
}

class QuvPlugin : public quv::Linkable
{
public:
    enum Kind { Sensor = 0, Renderer = 1 };

    // 19.
    int GetObjectType() const override { return 19; }
    // 2: a sensor plug-in.
    int getLinkableType() const override { return 2; }
    // 1 with a position, plus 2 with an orientation.
    int getSourceType() const override;
    // data[0..2]; false without a position.
    bool getPosition(float* xyz, int mode) override;
    // The quaternion data[3..6], or the Euler angles data[3..5] converted;
    // false without an orientation.
    bool getOrientation(float* xyzw, int mode) override;

    // The first instance of a library: resolves the entry points (a missing
    // one logs its line and gives null), calls "QuerySensor" and prints the
    // name and description.
    static QuvPlugin* load(osgDB::DynamicLibrary* library, const char* name, Kind kind);
    // A further instance of the same library, not queried again.
    QuvPlugin* clone() const;
    // Calls "InitializeSensor" and makes the data block; false when the
    // plug-in reports failure.
    bool initialize();
    // "UpdateSensor".
    void update();
    // "ResetSensor".
    void reset();
    // Stores value, x, y, z and the text (at most 127 bytes, null as empty)
    // and calls "CommandSensor"; nothing without that entry.
    void command(float value, float x, float y, float z, const char* text);
    // "CloseSensor", once; the plug-in frees its own object there.
    void close();

    Kind getKind() const { return _kind; }
    osgDB::DynamicLibrary* getLibrary() const { return _library.get(); }
    // The library name as it was given to the loader.
    const std::string& getFilename() const { return _filename; }
    // The description the plug-in wrote.
    const char* getDescription() const { return _record.description; }
    // The data block (null before initialisation) and its number of floats.
    float* getData() const { return _record.data; }
    int getSize() const { return _record.size; }
    const QuvSensorRecord& getRecord() const { return _record; }

protected:
    QuvPlugin(osgDB::DynamicLibrary* library, const std::string& filename, Kind kind);
    ~QuvPlugin() override;

private:
    enum Entry { QueryEntry, InitializeEntry, UpdateEntry, ResetEntry, CloseEntry, CommandEntry };
    void call(Entry entry);

    QuvSensorRecord _record = {};
    // The entry points as resolved; the record's copy is the plug-in's to read.
    QuvSensorEntry _entries[6] = {};
    osg::ref_ptr<osgDB::DynamicLibrary> _library;
    std::string _filename;
    Kind _kind;
    bool _closed = false;
};
