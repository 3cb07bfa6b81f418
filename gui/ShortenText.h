#pragma once
// shortenTextToWidth: cuts a one-line label from its end until its drawable
// fits a width, as the button label, progress bar, text box and tab group
// do with overflow mode 12. No ellipsis or other mark is added.

#include <osgText/TextBase>

#include <string>

// Removes the last character of the text (a byte with encoding 1, otherwise
// one whole UTF-8 code point; encoding 0 is the engine's), sets the rest into
// the drawable in that encoding and measures again, while the drawable's
// width (xMax - xMin) is above maxWidth and the text is not empty. The text
// is cut in place.
void shortenTextToWidth(std::string& text, int encoding, osgText::TextBase* drawable, float maxWidth);

// The width (xMax - xMin) of the drawable's bounding box; 0 for an empty box.
float textWidth(osgText::TextBase* drawable);
