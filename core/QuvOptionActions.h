#pragma once
// The actions that run when certain options are set with notification. Some
// of them also run once at start-up or in Init. Each reads its option from the
// option store when it runs.

class Quv;

namespace QuvOptionActions {

// Start-up, before the theme: text encoding, bidirectional text, monitor
// options, maximum frame rate.
void runStartupActions(Quv& engine);
// End of start-up: light model, GL error checking, glFinish.
void runLateStartupActions(Quv& engine);
// Fills the option-callback map with every option that has an action.
void registerCallbacks(Quv& engine);

// The individual actions.
void textEncoding();
void bidirectionalText();
void maxFrameRate();
void windowIcon();
void windowVisible();
void lightModel();
void glFinish();
void checkGLErrors();
void desktopComposition();
void audioDevices();

} // namespace QuvOptionActions
