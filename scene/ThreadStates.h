#pragma once
// The thread-state registry: the osg::State used for OpenGL work on each
// operating-system thread. Quv::Init registers the main thread's graphics
// state and Quv::Destroy empties the registry; code doing GL work outside the
// draw traversal (GL-object compiles, deletions, texture hints) asks it for
// the calling thread's state.
//
// It has no lock: only the main thread writes it, at start-up and shutdown,
// and the readers run on the main thread.

namespace osg {
class State;
} // namespace osg

// Stores the state for the calling thread, taking a reference and releasing
// the one it replaces; null leaves the thread registered without a state.
void setStateForCurrentThread(osg::State* state);

// The state stored for the calling thread; null when the thread never
// registered one.
osg::State* getStateForCurrentThread();

// Forgets every thread, releasing every state.
void clearThreadStates();
