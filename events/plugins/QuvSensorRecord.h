#pragma once
// The record a sensor or renderer plug-in library shares with the engine.
// Plug-ins export these entry points, each taking a pointer to the record:
// "QuerySensor", "InitializeSensor", "UpdateSensor", "ResetSensor",
// "CloseSensor" (all required) and "CommandSensor" (optional). The layout is a
// binary interface (LP64, little-endian): the offsets are checked below.
//
// What each side may write:
// - QuerySensor: flags and description. InitializeSensor: status (0 means
//   failed), size (raised to 3 when smaller) and `object`.
// - `commandText` is a 128-byte buffer of the engine's, zero-terminated.
// - `object` belongs to the plug-in: it frees it in CloseSensor; the engine
//   only clears the pointer afterwards.

#include <cstddef>

extern "C" {

struct QuvSensorRecord;
typedef void (*QuvSensorEntry)(QuvSensorRecord* record);

// Flag bits.
enum : unsigned
{
    QUV_SENSOR_POSITION = 0x04,     // data[0..2] is a position
    QUV_SENSOR_ORIENTATION = 0x08,  // data[3..] is an orientation (0x10 says the same)
    QUV_SENSOR_ORIENTATION2 = 0x10,
    QUV_SENSOR_QUATERNION = 0x80    // data[3..6] is x, y, z, w; else yaw, pitch, roll in degrees
};

struct QuvSensorRecord
{
    char name[32];              // the library's file name, lower-cased
    unsigned char status;       // 1 before InitializeSensor; 0 afterwards means failure
    unsigned char padding[3];
    unsigned flags;
    float* data;                // `size` floats, made after a successful InitializeSensor
    void* unused;
    QuvSensorEntry entries[6];  // Query, Initialize, Update, Reset, Close, Command (may be null)
    char description[32];
    char* commandText;          // 128 bytes, made at the first command
    void* object;               // the plug-in's own object
    float value;                // the command's value
    int size;                   // floats in data: 7 before InitializeSensor
};

} // extern "C"

static_assert(offsetof(QuvSensorRecord, name) == 0, "sensor record layout");
static_assert(offsetof(QuvSensorRecord, status) == 32, "sensor record layout");
static_assert(offsetof(QuvSensorRecord, flags) == 36, "sensor record layout");
static_assert(offsetof(QuvSensorRecord, data) == 40, "sensor record layout");
static_assert(offsetof(QuvSensorRecord, unused) == 48, "sensor record layout");
static_assert(offsetof(QuvSensorRecord, entries) == 56, "sensor record layout");
static_assert(offsetof(QuvSensorRecord, description) == 104, "sensor record layout");
static_assert(offsetof(QuvSensorRecord, commandText) == 136, "sensor record layout");
static_assert(offsetof(QuvSensorRecord, object) == 144, "sensor record layout");
static_assert(offsetof(QuvSensorRecord, value) == 152, "sensor record layout");
static_assert(offsetof(QuvSensorRecord, size) == 156, "sensor record layout");
static_assert(sizeof(QuvSensorRecord) == 160, "sensor record layout");
