#pragma once
// QuvTextNodeInterface: the mix-in through which text nodes and text-bearing
// widgets share their font and typesetting settings; the node's text
// operations reach it by run-time type. The settings record is counted and
// shared by clones. Each operation acts on every drawable the owner reports
// (getTextCount, getTextDrawable; null drawables are skipped).

#include "scene/TextUtils.h"

#include <osg/ref_ptr>

class QuvTextNodeInterface
{
public:
    // A new settings record with the option defaults.
    QuvTextNodeInterface();
    // Shares the settings record (clones).
    explicit QuvTextNodeInterface(TextUtils::Settings* settings);
    virtual ~QuvTextNodeInterface();

    // The number of text drawables.
    virtual int getTextCount() const = 0;
    // The drawable at the index; may be null.
    virtual osgText::TextBase* getTextDrawable(int index) const = 0;
    // Lays the text out again after a change of its settings.
    virtual void textSettingsChanged() = 0;

    // --- Operations reached through the node ---

    void SetEncoding(int encoding);
    int GetEncoding() const;
    // Re-lays out only when the bits change.
    void SetTextOverflow(int bits);
    int GetTextOverflow() const;
    // Combines the hint bits by the mask operation (0 set, 1 or, 2 clear,
    // 3 toggle); a change re-applies the current font.
    void SetFontHint(int hint, int operation);
    int GetFontHint() const;
    // Applies the font to every drawable; nothing changes when it cannot be
    // found (findFont has logged the error).
    void SetFont(const char* name);
    // The name last applied successfully (never null).
    const char* GetFont() const;
    // Resolution mode 0 becomes 2 (automatic).
    void SetFontSize(int size);
    int GetFontSize() const;
    // Negative: automatic (size times scale); otherwise fixed at r × 252 pixels.
    void SetResolution(float resolution);
    // The first drawable's font resolution over 252; 0 without drawables.
    float GetResolution() const;
    // Pixel-aligned text rounds the spacing to whole units of its height.
    void SetLineSpacing(float spacing);
    float GetLineSpacing() const;
    void SetBackdrop(int type);
    // The first drawable's backdrop type; 0 without drawables.
    int GetBackdrop() const;
    void SetBackdropOffset(float offset);
    // The first drawable's backdrop offset; 0 without drawables.
    float GetBackdropOffset() const;

    // --- Operations of the layout box ---

    // A change re-applies the font and the line spacing.
    void setPixelAligned(bool aligned);
    // A change updates an automatic resolution and re-applies a nearest-filtered font.
    void setResolutionScale(float scale);
    // A change re-applies a nearest-filtered font.
    void setResolutionMode(int mode);

    TextUtils::Settings& getTextSettings() const { return *_textSettings; }

protected:
    // Calls the function with every drawable that is not null.
    template <class F>
    void forEachDrawable(F&& f) const
    {
        for (int i = 0; i < getTextCount(); ++i)
            if (osgText::TextBase* text = getTextDrawable(i))
                f(text);
    }
    // The first drawable; null without one.
    osgText::TextBase* firstDrawable() const;
    // Re-applies the current font when it is nearest filtered on pixels.
    void reapplyNearestFont();

    osg::ref_ptr<TextUtils::Settings> _textSettings;
};
