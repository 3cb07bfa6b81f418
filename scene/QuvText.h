#pragma once
// QuvText: node kind 1, a text. Its model is an osg::Geode holding one text
// drawable, flat (drawn in the transparent bin) or extruded 3D text. The
// script's string, the drawable and the screen-text flag live in a private
// record that clones share, as they share the settings record. The node
// keeps the string as given; the drawable shows it reordered for display.
//
// While the node's transform has its layout box enabled, the text is laid
// out inside the box rectangle after every change (TextUtils::layoutText);
// otherwise it sits at the node's origin with its alignment. Main thread only.

#include "core/Referenced.h"
#include "scene/QuvNode.h"
#include "scene/QuvTextNodeInterface.h"

#include <osg/Geode>

#include <string>

// The part of a text node that its clones share.
struct QuvTextPrivate : public quv::Referenced
{
    bool screenText = false; // placed in a screen parent: Reset restores size 100
    std::string text;        // as the script gave it
    osg::ref_ptr<osgText::TextBase> drawable;
};

class QuvText : public QuvNode, public QuvTextNodeInterface
{
public:
    // A node without drawable; initText makes it. Its transform reports
    // resolution changes while no layout box is enabled.
    QuvText();

    // Makes the geode and the drawable (flags bit 1: 3D text) and sets the
    // text and the alignment with one glyph layout.
    void initText(const char* text, int flags);
    // Marks the node as screen text and sets font size 100.
    void setScreenText();
    // The drawable; null before initText.
    osgText::TextBase* getDrawable() const { return _shared->drawable.get(); }

    // --- QuvNode ---

    // Node reset, then colour white, size 1, resolution 64, alignment 9, and
    // font size 100 for screen text.
    void Reset() override;
    // 1.
    int GetType() const override;
    // A deep copy with its own records; null when the model holds no text drawable.
    QuvNode* Copy() override;
    // A node over the same geode sharing both records.
    QuvNode* Clone() override;
    // which 0 the text colour, 8 the backdrop colour (flat text); alpha kept.
    void SetColor(float r, float g, float b, const char* name, int which, int flags) override;
    void GetColor(float* out, const char* name, int which, int flags) override;
    // The alpha of text and backdrop; 3D text becomes transparent.
    void SetAlpha(float alpha, const char* name, int flags) override;
    // The text colour's alpha.
    float GetAlpha(const char* name, int flags) override;
    // Stores the encoding and sets the stored text in it again.
    void SetEncoding(int encoding) override;
    // Null counts as ""; the same text again changes nothing.
    void SetText(const char* text) override;
    // The stored text, not reordered.
    const char* GetText() override;
    // A new alignment re-lays out; the part name is not used.
    void SetAlignment(int alignment, const char* part) override;
    int GetAlignment(const char* part) override;

    // --- QuvTransform::Observer ---

    // A disabled box puts the text back at the origin.
    void boxDirty(QuvTransform* transform) override;
    // Takes snap and scale, then lays out.
    void boxRectChanged(QuvTransform* transform, const QuvBoxTransform::BoxState& state) override;
    // Takes snap and scale.
    void boxResolutionChanged(QuvTransform* transform, const QuvBoxTransform::BoxState& state) override;

    // --- QuvTextNodeInterface ---

    int getTextCount() const override { return 1; }
    osgText::TextBase* getTextDrawable(int /*index*/) const override { return getDrawable(); }
    // Lays the text out in the enabled layout box; nothing without one.
    void textSettingsChanged() override;

private:
    // A node over the geode with the given records (copies and clones).
    QuvText(osg::Geode* geode, QuvTextPrivate* shared, TextUtils::Settings* settings);

    osg::ref_ptr<QuvTextPrivate> _shared;
};
