#pragma once
// The record a modifier plug-in library shares with the engine. Plug-ins
// export these entry points, each taking a pointer to the record:
// "InitModifier", "PerformModifier", "CommandModifier" and "CloseModifier"
// (required), "TextureModifier" and "SceneModifier" (optional). The layout is
// a binary interface (LP64, little-endian): the offsets are checked below.
//
// node, root and texture each carry one reference held for the record while
// a modify call runs. To replace the node (or a scene's world root, which
// must then be a group), the plug-in stores a node it holds one reference on
// for the record in `node`, sets status and sets mode to 1.

#include <cstddef>

namespace osg {
class Node;
class Texture;
} // namespace osg

class QuvViewer;

extern "C" {

struct QuvModifierRecord;
typedef void (*QuvModifierEntry)(QuvModifierRecord* record);

struct QuvModifierRecord
{
    char name[32];               // the library's file name, lower-cased
    char description[32];
    unsigned char status;        // 0 before each call but "CommandModifier"; non-zero: success
    unsigned char padding[3];
    int mode;                    // 2 before "InitModifier"; 1 asks for the replacement node
    char text[100];              // at most 99 characters, zero-terminated
    int command;
    float params[4];
    float* data;                 // `count` floats made by the engine; null when count is 0
    int count;
    int padding2;
    osg::Node* node;             // the node's model or the scene's world root; or a replacement
    osg::Node* root;             // the node's transform or the scene's root
    osg::Texture* texture;       // the texture of "TextureModifier"
    QuvModifierEntry entries[6]; // Init, Perform, Texture, Command, Close, Scene
    QuvViewer* viewer;           // the engine's viewer, set before "SceneModifier"
};

} // extern "C"

static_assert(offsetof(QuvModifierRecord, name) == 0, "modifier record layout");
static_assert(offsetof(QuvModifierRecord, description) == 32, "modifier record layout");
static_assert(offsetof(QuvModifierRecord, status) == 64, "modifier record layout");
static_assert(offsetof(QuvModifierRecord, mode) == 68, "modifier record layout");
static_assert(offsetof(QuvModifierRecord, text) == 72, "modifier record layout");
static_assert(offsetof(QuvModifierRecord, command) == 172, "modifier record layout");
static_assert(offsetof(QuvModifierRecord, params) == 176, "modifier record layout");
static_assert(offsetof(QuvModifierRecord, data) == 192, "modifier record layout");
static_assert(offsetof(QuvModifierRecord, count) == 200, "modifier record layout");
static_assert(offsetof(QuvModifierRecord, node) == 208, "modifier record layout");
static_assert(offsetof(QuvModifierRecord, root) == 216, "modifier record layout");
static_assert(offsetof(QuvModifierRecord, texture) == 224, "modifier record layout");
static_assert(offsetof(QuvModifierRecord, entries) == 232, "modifier record layout");
static_assert(offsetof(QuvModifierRecord, viewer) == 280, "modifier record layout");
static_assert(sizeof(QuvModifierRecord) == 288, "modifier record layout");
