#pragma once
// QuvHotspot: the process's one hotspot tester. A hotspot is a one-shot
// trigger region: when the tested view's position enters (or leaves) a
// rectangle, circle or box, HOTSPOT_EVENT is raised with the hotspot's id and
// the hotspot is forgotten. Regions lie in the x-z plane of the engine's frame
// (the box kinds also in height) and may travel with a node.
//
// Types (x, y, z the view's position, o the node's world position or 0):
//   1 rectangle entered: |x - (ox + a)| < c and |z - (oz + b)| < d
//   2 rectangle left:    |x - (ox + a)| > c or  |z - (oz + b)| > d
//   3 circle entered:    distance of (x, z) from (ox + a, oz + b) < c
//   4 circle left:       that distance > c
//   5 box entered:       type 1 and |y - (oy + f)| < e
//   6 box left:          type 2 or  |y - (oy + f)| > e
// Comparisons are strict in single precision: on a border neither kind
// fires. Any other type never fires.
//
// Made by the first Quv::Hotspot_Add and held by the event hub (UPDATE_EVENT
// at priority 10) until the engine ends. Main thread only.

#include "core/EventHandler.h"

#include <osg/ref_ptr>

#include <list>

class QuvNode;
class QuvView;

class QuvHotspot : public quv::EventHandler
{
public:
    // The tester while one exists; null before the first hotspot and after
    // the hub let it go.
    static QuvHotspot* find();
    // Makes the tester over the view and registers it for UPDATE_EVENT at
    // priority 10; the existing one when there is one (its view unchanged).
    static QuvHotspot* findOrCreate(QuvView* view);

    void handleWindowMessage(quv::WindowMessage&) override {}
    // Runs update on UPDATE_EVENT; other events do nothing.
    void handleEvent(const quv::Event& event) override;

    // Replaces every hotspot of the id by a new one appended at the end; the
    // node (null: none) offsets the region.
    void add(int id, int type, QuvNode* node, float a, float b, float c, float d, float e, float f);
    // Forgets every hotspot of the id; an unknown id does nothing.
    void remove(int id);
    // Tests every hotspot against the view's position; fired ones are
    // forgotten, then their events are sent in order of addition. Nothing
    // without a view, without hotspots, or while no one listens for HOTSPOT_EVENT.
    void update();

    // The tested view; null when none.
    QuvView* getView() const { return _view.get(); }
    // Tests against another view (null: none).
    void setView(QuvView* view);
    // The number of hotspots waiting.
    int size() const { return static_cast<int>(_hotspots.size()); }

protected:
    ~QuvHotspot() override;

private:
    struct Record
    {
        int type;
        int id;
        float a, b, c, d, e, f;
        osg::ref_ptr<QuvNode> node;
    };

    explicit QuvHotspot(QuvView* view);
    // Whether the position lies where the record fires.
    static bool fires(const Record& record, float x, float y, float z);

    osg::ref_ptr<QuvView> _view;
    std::list<Record> _hotspots;
};

// Sends HOTSPOT_EVENT with the hotspot id and the tested position.
void sendHotspotEvent(int id, float x, float y, float z);
