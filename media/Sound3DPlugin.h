#pragma once
// The interface of a 3D sound engine plug-in, for plug-in authors.
//
// The library exports a plain function without arguments,
//
//     extern "C" Sound3DEngine* CreateSound3DEngine();
//
// that returns a new engine, or null. The host keeps the engine and every
// sound it makes by reference count (quv::Referenced) and releases them
// before it unloads the library. Everything is called on the engine's main
// thread; threads of the plug-in are its own affair.
//
// The order of the virtual operations is part of the binary interface between
// the engine and its plug-ins and must not change; the slots the host never
// calls keep their place under a placeholder name.

#include "core/Data.h"
#include "core/Event.h"
#include "core/Object.h"
#include "core/Referenced.h"

// A sound of the engine placed in the world. Its id (SetID) is the host's
// sound id; Remove is called when it leaves the resource contexts.
class Sound3DObject : public quv::Object
{
public:
    // Object type 16.
    int GetObjectType() const override { return 16; }

    // Never called by the host.
    virtual void unusedSlot6() {}
    // The sound's world matrix, 16 floats (translation in 12, 13, 14).
    virtual void setMatrix(const float* matrix) = 0;
    // Action 12 of the script's perform call, with its three values.
    virtual void action12(float /*a*/, float /*b*/, float /*c*/) {}
    // A command record from the script; its keys are the plug-in's own.
    virtual void command(quv::Data& /*data*/) {}
    // Mode 0 and action 0: play once (the action's first value; 0 from a play call).
    virtual void play(float value) = 0;
    // Mode 1 and action 1: play looping (likewise).
    virtual void loop(float value) = 0;
    // Mode 3 and action 3.
    virtual void pause(float /*value*/) {}
    // Mode 2 and action 2.
    virtual void stop(float /*value*/) {}
    // Whether the sound plays; only active sounds are placed each frame.
    virtual bool isActive() = 0;
    // Action 13, with its first value.
    virtual void action13(float /*a*/) {}
    // Units of the plug-in's choice.
    virtual float getTime() { return 0.0f; }
    virtual float getDuration() { return 0.0f; }
    // Values of the plug-in's choice.
    virtual int getState() { return 0; }
    // Action 14, with its first value.
    virtual void action14(float /*a*/) {}
};

// The engine: one per host.
class Sound3DEngine : public quv::Referenced
{
public:
    // The engine's name, for the log.
    virtual const char* getName() = 0;
    // "hwnd" (std::uint64_t): the engine's main window, an X window id. False
    // when the engine cannot start.
    virtual bool init(quv::Data& data) = 0;
    // "file" (const char*): the file name as the script gave it. A new sound,
    // or null.
    virtual Sound3DObject* createSound(quv::Data& data) = 0;
    // The listener's matrix, 16 floats, once per frame in which a sound played.
    virtual void setListenerMatrix(const float* matrix) = 0;
    // Never called by the host.
    virtual void unusedSlot6() {}
    // A command record from the script; its keys are the plug-in's own.
    virtual void command(quv::Data& /*data*/) {}
    // Once per frame, with the update event.
    virtual void update(const quv::Event& /*event*/) {}
};

extern "C" {
// The type of the export "CreateSound3DEngine".
typedef Sound3DEngine* (*CreateSound3DEngineFunction)();
}
