#pragma once
// QuvLightHandler: the process's light groups and the lights made for light
// sources of loaded models. Every light that is not a head light belongs to
// one numbered group; only the lights of the active group (0 at start) shine.
// Within a group, light numbers 1 to 7 are handed out first and 0 last; a
// ninth light shares a number with a warning.
//
// Lights for loaded light sources wait in the handler (which holds the only
// reference and observes the source) until a script asks for them by
// sub-node name; a source deleted first takes its waiting light with it, at
// the next scene-graph step of the frame (releaseDroppedLights).
//
// One handler per process, made on first use and destroyed at exit; engine
// shutdown only clears it. One lock guards the groups, the waiting lights and
// the active group. It is never held while calling into a light or a light
// source: a source's deletion reaches objectDeleted (and a dropped light's
// destructor) with the source's observer lock held, so the two locks may only
// be taken in that order. Releasing a light never happens under the lock (its
// destructor leaves its group through the lock), nor inside a source's
// deletion notice: the source's observer set is locked there, and anything
// the light's destruction does that locks an observer pointer to the source
// would wait on it for ever. Lights and their sources are used on the main
// thread (loads hand their light sources over there).

#include <osg/Observer>
#include <osg/ref_ptr>

#include <list>
#include <map>
#include <mutex>
#include <vector>

namespace osg {
class LightSource;
}
class QuvLight;

class QuvLightHandler : public osg::Observer
{
public:
    // The handler, made on first use.
    static QuvLightHandler& instance();
    // The handler, or null once it was destroyed at exit.
    static QuvLightHandler* find();
    // Clears the handler (engine shutdown); it stays usable.
    static void destroyInstance();

    // Switches the old group's lights off and the new group's on.
    void setActiveGroup(int group);
    // The active group.
    int getActiveGroup() const;
    // Appends the light to the group (switched on when the group is active).
    void addToGroup(QuvLight* light, int group);
    // Removes every entry of the light from the group.
    void removeFromGroup(QuvLight* light, int group);
    // The light number for a new light of the group: the lowest free of 1 to
    // 7, else 0 when free, else (number of lights + 1) & 7 with "** WARNING:
    // Light group <group> already contains 8 lights".
    int allocateLightNumber(int group);

    // The light for a light source: the waiting one, or one a script took, or
    // a new waiting light in the active group. Not counted for the caller.
    QuvLight* findOrCreateLight(osg::LightSource* lightSource);
    // findOrCreateLight; null for a source without an osg::Light.
    QuvLight* lightForSource(osg::LightSource* lightSource);
    // The light for a script: the caller gets it with a reference and owns
    // the source through it from now on; null for a source that carries no
    // osg::Light and has no light yet.
    osg::ref_ptr<QuvLight> getLight(osg::LightSource* lightSource);
    // Stops waiting: the handler lets go of the light, which takes its source.
    void releaseLight(QuvLight* light);

    // A waiting light's source was deleted: the light forgets it and waits
    // for releaseDroppedLights.
    void objectDeleted(void* object) override;
    // Releases the lights whose sources were deleted (the frame's scene-graph
    // step calls it on the main thread).
    void releaseDroppedLights();
    // Drops every waiting and dropped light and empties every group; the
    // active group stays.
    void clear();

private:
    QuvLightHandler();
    ~QuvLightHandler() override;

    using WaitingLights = std::map<osg::LightSource*, osg::ref_ptr<QuvLight>>;

    // The waiting entry of the source, found by its observed address.
    WaitingLights::iterator findWaiting(const void* object);
    // The waiting light of the source, else the group member on it, else null.
    QuvLight* findLight(osg::LightSource* lightSource) const;

    int _activeGroup = 0;
    mutable std::mutex _lock;
    std::map<int, std::list<QuvLight*>> _groups;
    WaitingLights _waiting;
    std::vector<osg::ref_ptr<QuvLight>> _dropped;
};
