#pragma once
// QuvGUIHandler: the process's GUI input handler. It turns pointer and key
// events into widget input: it picks the widget a press lands on (through the
// windows' GUI picking and the canvas pick surfaces), keeps the widget that
// holds keyboard focus and feeds it every pointer and key event, keeps per
// window and canvas the set of widgets under the pointer and tells those with
// hover handlers when the pointer enters or leaves, confines input to the
// newest modal node, and stops the events that widgets consumed.
//
// It is made by Quv::AddNode for the first GUI node, kept in the process-wide
// slot (find) and registered at priority -20 for key down, key up, character,
// button press, button release and pointer move. It reads the current
// context's node table and window list at every dispatch. Focus counts as held
// only while both the node and the owner surface are set.
//
// Main thread only.

#include "core/EventHandler.h"
#include "gui/QuvGUICanvas.h"
#include "gui/QuvGUIInput.h"
#include "render/QuvPickSurface.h"

#include <osg/ref_ptr>
#include <osgUtil/LineSegmentIntersector>

#include <list>
#include <map>
#include <set>
#include <vector>

class QuvContext;
class QuvGUINode;
class QuvNode;

class QuvGUIHandler : public quv::EventHandler, public QuvGUICanvas::Observer
{
public:
    using Hit = osgUtil::LineSegmentIntersector::Intersection;
    using HoverSet = std::set<QuvGUINode*>;

    // No focus, no modal nodes, no hover sets; observes the canvas cursors.
    QuvGUIHandler();

    // The process's handler; null while none was made.
    static QuvGUIHandler* find();
    // Stores the handler in the process-wide slot (null releases it).
    static void setInstance(QuvGUIHandler* handler);

    void handleWindowMessage(quv::WindowMessage& /*message*/) override {}
    // dispatch (event, no surface).
    void handleEvent(const quv::Event& event) override;
    // Hands the event to the widgets; picks through the surface when one is
    // given, else through every window. Sets the event's stop mark and returns
    // true when a widget consumed it.
    bool dispatch(const quv::Event& event, QuvPickSurface* surface);

    // Gives the focus to the node reached through the owner surface; two nulls
    // drop it (the widget is told). During a dispatch the request waits for
    // its end.
    void setFocus(QuvGUINode* node, QuvPickSurface* owner);
    // The focused node's id; -1 without focus.
    int getFocusedNodeId() const;
    // The window or canvas of the focused widget; null without focus.
    quv::Object* getFocusOwner() const;
    // The focused widget; null without focus.
    QuvGUINode* getFocusNode() const;
    // Removes every occurrence of the node from the modal list, then appends
    // it when modal is true. Null does nothing.
    void setModal(QuvNode* node, bool modal);
    // The newest modal node; null for none.
    QuvNode* getModalNode() const;
    // The input record as last handed to a widget.
    const QuvGUIInput& getInput() const { return _input; }
    // The widgets under the pointer for the owner (empty for none).
    HoverSet getHoverSet(const quv::Object* owner) const;

    // A node or owner goes: it leaves every hover set, and the entry of an
    // owner that is the object is erased, without any event.
    void forgetHoverObject(const quv::Object* object);
    // A context goes: focus and hover entries of its nodes and windows are dropped.
    void forgetContext(const QuvContext& context);

    // A canvas cursor moved by script, relative motion or a 3D line.
    void cursorMoved(QuvGUICanvas* canvas) override;

protected:
    ~QuvGUIHandler() override;

private:
    struct Picked
    {
        osg::ref_ptr<QuvGUINode> node;
        osg::ref_ptr<QuvPickSurface> owner;
    };

    // Whether both focus fields are set.
    bool hasFocus() const { return _focusNode.valid() && _focusOwner.valid(); }
    // The GUI node a hit counts for: null outside the newest modal node.
    QuvGUINode* guiNodeFromHit(const Hit& hit) const;
    // Every GUI node on the hit's path.
    HoverSet collectGUINodes(const Hit& hit) const;
    // The GUI node named by the user data of a scene-graph node; null for none.
    QuvGUINode* guiNodeOf(const osg::Node* node) const;
    // Picks the widget under (x, y): through the focus owner while focused,
    // else through the surface, else through every window.
    Picked pickNode(float x, float y, QuvPickSurface* surface);
    // Updates the hover sets under (x, y) and sends the hover events.
    void updateHoverAt(float x, float y, QuvPickSurface* surface);
    // Makes the set the owner's, collecting the nodes (with hover handlers)
    // whose hover changed.
    void updateHover(quv::Object* owner, const HoverSet& set, std::vector<osg::ref_ptr<QuvGUINode>>& changed);
    // Drops the owner's set, every node unhovered and collected.
    void clearHover(quv::Object* owner, std::vector<osg::ref_ptr<QuvGUINode>>& changed);
    // The focus change itself.
    void applyFocus(QuvGUINode* node, QuvPickSurface* owner);

    bool _pendingFocus = false;
    bool _dispatching = false;
    osg::ref_ptr<QuvGUINode> _focusNode;
    osg::ref_ptr<QuvPickSurface> _focusOwner;
    osg::ref_ptr<QuvGUINode> _pendingNode;
    osg::ref_ptr<QuvPickSurface> _pendingOwner;
    QuvGUIInput _input;
    std::list<osg::ref_ptr<QuvNode>> _modalNodes;
    std::map<quv::Object*, HoverSet> _hoverSets;
};
