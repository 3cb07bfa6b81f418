#pragma once
// The record an image-generator plug-in library shares with the engine.
// Plug-ins export these entry points, each taking a pointer to the record:
// "InitImageGen", "UpdateImageGen", "CloseImageGen" (all required) and
// "CommandImageGen" (optional). The layout is a binary interface (LP64,
// little-endian): the offsets are checked below.
//
// In InitImageGen the plug-in sets status (non-zero: success), count (the
// engine then makes `data` with that many floats) and `texture`, on which it
// holds one reference for the record (ref()); the same goes for `object`.
// The engine releases both references (unref()) when it closes or destroys
// the instance.

#include <cstddef>

namespace osg {
class Texture;
class Referenced;
}

extern "C" {

struct QuvImageGenRecord;
typedef void (*QuvImageGenEntry)(QuvImageGenRecord* record);

struct QuvImageGenRecord
{
    char name[32];              // the library's file name, lower-cased
    char description[32];
    unsigned char status;       // 0 before InitImageGen; non-zero after it means success
    unsigned char padding[7];
    int command;
    char text[100];             // at most 99 characters, zero-terminated
    float params[4];
    float* data;                // `count` floats made by the engine; null when count is 0
    int count;
    int padding2;
    osg::Texture* texture;      // the plug-in's texture, one reference held for the record
    osg::Referenced* object;    // a further object of the plug-in's, one reference held
    QuvImageGenEntry entries[4]; // Init, Update, Command (may be null), Close
};

} // extern "C"

static_assert(offsetof(QuvImageGenRecord, name) == 0, "image generator record layout");
static_assert(offsetof(QuvImageGenRecord, description) == 32, "image generator record layout");
static_assert(offsetof(QuvImageGenRecord, status) == 64, "image generator record layout");
static_assert(offsetof(QuvImageGenRecord, command) == 72, "image generator record layout");
static_assert(offsetof(QuvImageGenRecord, text) == 76, "image generator record layout");
static_assert(offsetof(QuvImageGenRecord, params) == 176, "image generator record layout");
static_assert(offsetof(QuvImageGenRecord, data) == 192, "image generator record layout");
static_assert(offsetof(QuvImageGenRecord, count) == 200, "image generator record layout");
static_assert(offsetof(QuvImageGenRecord, texture) == 208, "image generator record layout");
static_assert(offsetof(QuvImageGenRecord, object) == 216, "image generator record layout");
static_assert(offsetof(QuvImageGenRecord, entries) == 224, "image generator record layout");
static_assert(sizeof(QuvImageGenRecord) == 256, "image generator record layout");
