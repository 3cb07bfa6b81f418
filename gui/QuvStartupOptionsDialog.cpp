#include "gui/QuvStartupOptionsDialog.h"

#include "gui/StartupDialogModel.h"
#include "platform/x11/DialogWindow.h"
#include "platform/x11/X11Display.h"

#include <algorithm>
#include <string>

namespace {

using quv::x11::DialogEvent;
using quv::x11::PaintBuffer;
using quv::x11::Rect;
using quv::x11::Rgb;
using Control = StartupDialogControl;

const char* const kDialogFont = "Sans-8";
const Rgb kFace{240, 240, 240};
const Rgb kText{0, 0, 0};
const Rgb kFrame{122, 122, 122};
const Rgb kWhite{255, 255, 255};
const Rgb kButtonFace{225, 225, 225};
const Rgb kDefaultFrame{0, 120, 215};
const Rgb kFocusFrame{100, 100, 100};

// Dialog units to pixels by the dialog font's average width and height.
struct DialogUnits
{
    int averageWidth = 6, height = 13;
    int x(int units) const { return units * averageWidth / 4; }
    int y(int units) const { return units * height / 8; }
    Rect rect(const Control& c) const { return {x(c.x), y(c.y), x(c.width), y(c.height)}; }
};

// The text without "&", and where the mnemonic letter sits in it (-1 for none).
std::string plainText(const char* text, int& mnemonicAt)
{
    std::string plain;
    mnemonicAt = -1;
    for (const char* p = text; *p; ++p)
    {
        if (*p == '&' && p[1])
        {
            mnemonicAt = static_cast<int>(plain.size());
            continue;
        }
        plain += *p;
    }
    return plain;
}

void outline(PaintBuffer& paint, const Rect& r, Rgb colour, int thickness = 1)
{
    paint.fillRect({r.x, r.y, r.width, thickness}, colour);
    paint.fillRect({r.x, r.y + r.height - thickness, r.width, thickness}, colour);
    paint.fillRect({r.x, r.y, thickness, r.height}, colour);
    paint.fillRect({r.x + r.width - thickness, r.y, thickness, r.height}, colour);
}

// A label with its mnemonic underlined; returns the text's width.
int label(PaintBuffer& paint, const char* text, const Rect& box)
{
    int at = -1;
    const std::string plain = plainText(text, at);
    paint.drawText(plain, box, kText);
    if (at >= 0)
    {
        const int left = paint.textWidth(plain.substr(0, static_cast<std::size_t>(at)));
        const int width = paint.textWidth(plain.substr(static_cast<std::size_t>(at), 1));
        const int baseline = box.y + (box.height + paint.fontHeight()) / 2 - 1;
        paint.fillRect({box.x + left, std::min(baseline, box.y + box.height - 1), width, 1}, kText);
    }
    return paint.textWidth(plain);
}

class StartupDialog
{
public:
    StartupDialog(quv::x11::DialogWindow& window, const DialogUnits& units, StartupDialogModel& model)
        : _window(window), _units(units), _model(model)
    {
    }

    void paint()
    {
        PaintBuffer* paint = _window.painter();
        if (!paint || !paint->ensureBackBuffer())
            return;
        paint->openFont(kDialogFont);
        quv::x11::DamageRegion all;
        all.add({0, 0, 32767, 32767});
        paint->clipTo(all);
        paint->fillRect({0, 0, 32767, 32767}, kFace);
        const auto& controls = StartupDialogModel::controls();
        for (std::size_t i = 0; i < controls.size(); ++i)
            paintControl(*paint, controls[i], static_cast<int>(i));
        paint->copyToWindow(all);
    }

    // The control under the point; -1 for none.
    int hit(int x, int y) const
    {
        const auto& controls = StartupDialogModel::controls();
        for (std::size_t i = 0; i < controls.size(); ++i)
        {
            const Rect r = _units.rect(controls[i]);
            if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height)
                return static_cast<int>(i);
        }
        return -1;
    }

private:
    void paintControl(PaintBuffer& paint, const Control& control, int index)
    {
        const Rect r = _units.rect(control);
        const bool focused = _model.focus() == index;
        switch (control.kind)
        {
        case Control::CheckBox:
        {
            const int side = std::min(r.height, 13);
            const Rect box{r.x, r.y + (r.height - side) / 2, side, side};
            paint.fillRect(box, kWhite);
            outline(paint, box, kFrame);
            if (_model.checked(index))
                paint.fillRect({box.x + 3, box.y + 3, side - 6, side - 6}, kText);
            const Rect text{r.x + side + 4, r.y, r.width - side - 4, r.height};
            const int width = label(paint, control.text, text);
            if (focused)
                outline(paint, {text.x - 1, text.y, std::min(width + 2, text.width + 1), text.height}, kFocusFrame);
            break;
        }
        case Control::Label: label(paint, control.text, r); break;
        case Control::Edit:
        {
            paint.fillRect(r, kWhite);
            outline(paint, r, focused ? kDefaultFrame : kFrame);
            const Rect inner{r.x + 3, r.y + 1, r.width - 6, r.height - 2};
            const int caret = paint.textWidth(_model.messageBeforeCaret());
            // Scrolled so that the caret stays in view.
            const int scroll = std::max(0, caret - (inner.width - 1));
            paint.drawText(_model.message(), inner.x - scroll, inner, kText);
            if (focused)
                paint.fillRect({inner.x + caret - scroll, inner.y + 2, 1, inner.height - 4}, kText);
            break;
        }
        case Control::Button:
        {
            paint.fillRect(r, kButtonFace);
            outline(paint, r, kDefaultFrame, 2);
            int at = -1;
            const std::string plain = plainText(control.text, at);
            const int width = paint.textWidth(plain);
            paint.drawText(plain, {r.x + (r.width - width) / 2, r.y, width + 1, r.height}, kText);
            if (focused)
                outline(paint, {r.x + 3, r.y + 3, r.width - 6, r.height - 6}, kFocusFrame);
            break;
        }
        }
    }

    quv::x11::DialogWindow& _window;
    const DialogUnits& _units;
    StartupDialogModel& _model;
};

} // namespace

unsigned showStartupOptionsDialog(unsigned mode, std::string& message)
{
    quv::x11::Display* display = quv::x11::display();
    DialogUnits units;
    if (!display || !quv::x11::DialogWindow::measureFont(display, kDialogFont, units.averageWidth, units.height))
        return mode;
    quv::x11::DialogWindow window(display);
    if (!window.open(kStartupDialogTitle, units.x(kStartupDialogWidth), units.y(kStartupDialogHeight)))
        return mode;
    StartupDialogModel model(mode);
    StartupDialog dialog(window, units, model);
    dialog.paint();
    DialogEvent event;
    StartupDialogModel::Outcome outcome = StartupDialogModel::Open;
    while (outcome == StartupDialogModel::Open && window.nextEvent(event))
    {
        outcome = event.kind == DialogEvent::Click ? model.click(dialog.hit(event.x, event.y)) : model.handle(event);
        if (outcome == StartupDialogModel::Open)
            dialog.paint();
    }
    if (outcome != StartupDialogModel::Confirmed)
        return mode;
    message = model.message();
    return model.word();
}
