#pragma once
// The record a custom-node plug-in library shares with the engine. Plug-ins
// export these entry points, each taking a pointer to the record:
// "InitCustomNode" (once per library), "AddCustomNode" (once per node),
// "CloseCustomNode" (once per library, at shutdown), all required, and
// "CommandCustomNode" (optional). The layout is a binary interface (LP64,
// little-endian): the offsets are checked below.
//
// In InitCustomNode the plug-in sets status (non-zero: success) and count
// (the engine then makes `data` with that many floats). In AddCustomNode it
// sets status and `node`, on which it holds one reference for the record
// (ref()); the engine releases it (unref()).

#include <cstddef>

namespace osg {
class Node;
}

extern "C" {

struct QuvCustomNodeRecord;
typedef void (*QuvCustomNodeEntry)(QuvCustomNodeRecord* record);

struct QuvCustomNodeRecord
{
    char name[32];               // the library's file name, lower-cased
    char description[32];
    unsigned char status;        // 0 before each call; non-zero after it means success
    unsigned char padding[7];
    int command;
    char text[100];              // at most 99 characters, zero-terminated
    float params[4];
    float* data;                 // `count` floats made by the engine; null when count is 0
    int count;
    int padding2;
    osg::Node* node;             // the node of AddCustomNode, one reference held for the record
    QuvCustomNodeEntry entries[4]; // Init, Add, Close, Command (may be null)
};

} // extern "C"

static_assert(offsetof(QuvCustomNodeRecord, name) == 0, "custom node record layout");
static_assert(offsetof(QuvCustomNodeRecord, description) == 32, "custom node record layout");
static_assert(offsetof(QuvCustomNodeRecord, status) == 64, "custom node record layout");
static_assert(offsetof(QuvCustomNodeRecord, command) == 72, "custom node record layout");
static_assert(offsetof(QuvCustomNodeRecord, text) == 76, "custom node record layout");
static_assert(offsetof(QuvCustomNodeRecord, params) == 176, "custom node record layout");
static_assert(offsetof(QuvCustomNodeRecord, data) == 192, "custom node record layout");
static_assert(offsetof(QuvCustomNodeRecord, count) == 200, "custom node record layout");
static_assert(offsetof(QuvCustomNodeRecord, node) == 208, "custom node record layout");
static_assert(offsetof(QuvCustomNodeRecord, entries) == 216, "custom node record layout");
static_assert(sizeof(QuvCustomNodeRecord) == 248, "custom node record layout");
