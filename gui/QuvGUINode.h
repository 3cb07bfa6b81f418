#pragma once
// QuvGUINode: the base of every widget. On top of a scene node it keeps the
// enabled, focus and hover flags, a colour table with one entry per colour
// part of the widget (normal, inactive and hover colours), the operations
// through which the GUI input handler and the theme talk to a widget, the
// event-traversal marker that lets hover picking skip roots without hover
// widgets, and the alignment and pixel-snapping helpers of widget geometry.
//
// Colour states: 9 inactive, 10 hover, any other value normal. A part's
// inactive or hover colour with red below zero is unset and stands for its
// normal colour. Part names are "0" to "9" (the first character's digit); a
// null or empty name names no part and an index past the table is ignored.
//
// Widgets put their geometry under the content group (the node's model) and
// call setPartCount from their constructors. Focus and hover are set only by
// the GUI input handler. Main thread only.

#include "gui/QuvGUIInput.h"
#include "scene/QuvNode.h"

#include <osg/Array>
#include <osg/Vec3f>
#include <osg/Vec4f>

#include <vector>

class QuvTheme;

// The three colours of one widget part.
struct QuvGUIPartColors
{
    osg::Vec4f normal;
    osg::Vec4f inactive;
    osg::Vec4f hover;
};

class QuvGUINode : public QuvNode
{
public:
    // Colour states of the colour operations.
    static constexpr int STATE_NORMAL = 0;
    static constexpr int STATE_INACTIVE = 9;
    static constexpr int STATE_HOVER = 10;

    // Enabled, no focus, no hover, no hover handlers, no parts.
    QuvGUINode();

    // --- Operations of every widget ---

    // 2 asks to be picked again under the pointer on every move while focused.
    virtual int getDragMode() const { return 0; }
    // Stores the flag; shows the state colours when it changed.
    virtual void setEnabled(bool enabled);
    virtual bool getEnabled() const { return _enabled; }
    virtual void setFocus(bool focus) { _focus = focus; }
    virtual bool getFocus() const { return _focus; }
    // Stores the flag; shows the state colours when it changed on an enabled widget.
    virtual void setHover(bool hover);
    virtual bool getHover() const { return _hover; }
    // Widgets with a length in pixels store it; nothing here.
    virtual void setLength(float /*length*/) {}
    // 0 here.
    virtual float getLength() const { return 0.0f; }
    // Pointer and key input; true when the widget consumed it. False here.
    virtual bool handleInput(QuvGUIInput& /*input*/) { return false; }
    // Widgets rebuild their look from the theme; nothing here.
    virtual void setTheme(const QuvTheme* /*theme*/) {}
    // Widgets show the part in the colour; nothing here.
    virtual void applyColor(int /*part*/, const osg::Vec4f& /*rgba*/) {}
    // The part whose alpha GetAlpha reports without a part name; 0 here.
    virtual int getAlphaPart() const { return 0; }

    // --- Node operations as widgets answer them ---

    // QuvNode::Reset, then enabled again.
    void Reset() override;
    // With a part name: the part's colour of the state (mode), its stored alpha
    // kept. Without: no colour changes. Either way hover tracking is
    // re-evaluated.
    void SetColor(float r, float g, float b, const char* name, int mode, int flags) override;
    // With a part name: r, g, b of the part's colour of the state; without,
    // out stays as it was.
    void GetColor(float* out, const char* name, int mode, int flags) override;
    // With a part name: all three alphas of that part, shown at once. Without:
    // every part's alphas, shown, and blending turned on.
    void SetAlpha(float alpha, const char* name, int flags) override;
    // The shown alpha of the named part, else of getAlphaPart's.
    float GetAlpha(const char* name, int flags) override;
    // As for any event target; handlers of QUV_HOVER_EVENT switch hover
    // tracking.
    void addEventHandler(int id, quv::EventHandler* handler, int priority) override;
    void removeEventHandler(int id, quv::EventHandler* handler) override;

    // --- Part colours ---

    // Resizes the table (new parts all zero) and unsets every inactive and
    // hover colour.
    void setPartCount(int count);
    int getPartCount() const { return static_cast<int>(_parts.size()); }
    // Stores the colour of the state; shows it when that is the current
    // state; an alpha below 1 turns blending on in the content group.
    void setPartColor(int part, const osg::Vec4f& rgba, int state);
    // The stored colour of the state, unset values included; zeros out of range.
    osg::Vec4f getStoredPartColor(int part, int state) const;
    // The colour of the state with unset ones read as normal; zeros out of range.
    osg::Vec4f getPartColor(int part, int state) const;
    // getPartColor of the current state.
    osg::Vec4f getCurrentPartColor(int part) const { return getPartColor(part, colorState()); }
    // Shows every part in the colour of the current state.
    void applyStateColors();
    // 9 when disabled, else 10 when hovered, else 0.
    int colorState() const;

    // --- Hover tracking ---

    // Stores whether hover handlers are registered and re-evaluates tracking.
    void setWantsHover(bool wants);
    bool getWantsHover() const { return _wantsHover; }
    // Marks the transform for event traversal while hover matters to the
    // widget (hover handlers, or a part with a distinct hover colour);
    // unmarks it otherwise.
    void updateHoverTracking();

    // --- Layout helpers ---

    // The offset from the anchor point to the box centre for an osgText
    // alignment code and half sizes; (0, 0, 0) for an unknown code.
    static osg::Vec3f alignmentOffset(int alignment, float halfWidth, float halfHeight);
    // The rectangle (left, bottom, right, top) of the given half extents placed
    // so that the point the text-alignment code names lies at the origin: 0-2
    // left top, centre, bottom; 3-5 centre top, centre, bottom; 6-8 right top,
    // centre, bottom; the base-line codes 9-14 like the bottom code of their
    // side; any other code centres it.
    static osg::Vec4f computeAlignedRect(int alignment, float halfWidth, float halfHeight);
    // Rounds x and y of the vertices [first, first + count) (count 0: to the
    // end) to whole pixels, half away from zero, while the transform's laid-out
    // box snaps to pixels; nothing otherwise.
    void snapToPixels(osg::Vec3Array& vertices, unsigned first, unsigned count) const;
    // The same, then half a pixel added, so one-pixel lines fall on pixel centres.
    void snapToPixelCenters(osg::Vec3Array& vertices, unsigned first, unsigned count) const;

    // Sends BUTTON_EVENT {"id": the node's id, "button": state} through the
    // node's own handlers, then the hub's.
    static void sendButtonEvent(QuvGUINode& node, int state);

protected:
    ~QuvGUINode() override;

    // The part index a name names; -1 for none or one past the table.
    int partIndex(const char* name) const;
    // Turns GL_BLEND on in the content group's state set (nothing without one).
    void enableBlending();

private:
    // Shared by both snapping operations.
    void snap(osg::Vec3Array& vertices, unsigned first, unsigned count, float shift) const;

    bool _enabled = true;
    bool _focus = false;
    bool _hover = false;
    bool _wantsHover = false;
    std::vector<QuvGUIPartColors> _parts;
};
