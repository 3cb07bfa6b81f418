#pragma once
// The registration points of the command families. Each family's file in
// this folder defines its function, which puts the family's handlers into
// their slots with QuvPython::SetCommandHandler; BuildCommandTable calls them
// in this order. A new family adds its function here and one call in
// BuildCommandTable (bridge/CommandTable.cpp).

namespace QuvPython {

// Engine and frame commands: 60, 63, 87, 98, 146, 198, 300, 301, 303, 325, 340, 393 (bridge/EngineCommands.cpp).
void RegisterEngineCommands();
// Node commands: 0, 2-8, 11, 12, 14, 96, 101, 131, 145, 154, 166, 167, 194,
// 224, 239, 268, 275, 291, 309, 339, 367, 384, 386, 398 (NodeCommands.cpp).
void RegisterNodeCommands();
// The plain stores of the side registers: 102-105, 130, 165, 168, 221 (SideRegisters.cpp).
void RegisterSideRegisterCommands();
// Text and on-the-fly geometry commands: 16, 17, 22, 32 to 39, 74, 75, 97,
// 197, 202, 203, 235, 281, 304 to 306, 321 (TextGeometryCommands.cpp).
void RegisterTextGeometryCommands();
// The bridge's own switches: 330 (OtherCommands.cpp).
void RegisterOtherCommands();

// Event, hotspot, mailbox and network commands: 25, 61, 143, 144, 322, 323,
// 327-329, 345 (NetworkCommands.cpp).
void RegisterNetworkCommands();

// Window commands: 13, 15, 31, 64-66, 71, 76, 127, 128, 172, 175, 177, 193,
// 196, 211-214, 217, 264, 279, 294, 307, 311, 332, 363, 392 (WindowCommands.cpp).
void RegisterWindowCommands();

// View commands: 30, 78, 81, 122-126, 133, 135-139, 142, 147, 153, 157, 297,
// 364 (ViewCommands.cpp).
void RegisterViewCommands();

// Scene commands: 29, 100, 195, 200, 201, 241, 331, 353, 365 (SceneCommands.cpp).
void RegisterSceneCommands();

// Resource-context, user-data and time-pause commands: 266, 293, 390, 391,
// 402, 403 (ContextCommands.cpp).
void RegisterContextCommands();

// The node query, command 99 (NodeQueryCommand.cpp).
void RegisterNodeQueryCommand();

// The view and engine query, command 79 (ViewQueryCommand.cpp).
void RegisterViewQueryCommand();

// Widget, canvas, theme, splash and statistics commands: 106-119, 121, 151,
// 152, 174, 242, 258, 259, 315, 316, 319, 324, 343, 344, 347, 348, 377, 379,
// 399, 400 (GuiCommands.cpp).
void RegisterGuiCommands();

// Render node, display, key and mouse commands: 43, 44, 67-70, 72, 313, 333,
// 334 (DisplayCommands.cpp).
void RegisterDisplayCommands();

// Sensor, extension and plug-in commands: 27, 90 (PluginCommands.cpp).
void RegisterPluginCommands();

// The event bridge's commands: 1, 62, 77, 80, 92, 160, 210, 225, 267, 299,
// 314, 326, 358, 376 (EventBridgeCommands.cpp).
void RegisterEventBridgeCommands();

// Node texture and render-state commands: 18, 42, 73, 91, 120, 149, 234, 276,
// 302, 310, 312, 354, 385, 401 (RenderStateCommands.cpp).
void RegisterRenderStateCommands();

// Light commands: 24, 40, 41, 45-50, 156, 394, 395 (LightCommands.cpp).
void RegisterLightCommands();

// Link and linkable commands: 209, 308, 349-352, 370, 371 (LinkCommands.cpp).
void RegisterLinkCommands();

// Physics and collision commands: 220, 222, 223, 236-238, 270, 280, 288, 320 (PhysicsCommands.cpp).
void RegisterPhysicsCommands();

// Texture, texture quad, shader, uniform, program, node-clear and save
// commands: 20, 148, 155, 173, 185-192, 218, 265, 282-287, 296, 336-338, 342,
// 361, 366, 368, 381, 383, 387, 389 (TextureCommands.cpp).
void RegisterTextureCommands();

// Effect and composer commands: 292, 360, 388 (EffectCommands.cpp).
void RegisterEffectCommands();

// Animation path, control point and node animation commands: 93, 94, 134,
// 243-257, 263, 289, 295 (PathCommands.cpp).
void RegisterPathCommands();

// Avatar, bone and face commands: 26, 82-86, 95, 150, 199, 228-233, 260-262,
// 269, 274, 277, 290, 298, 335, 359 (AvatarCommands.cpp).
void RegisterAvatarCommands();

// Particle-system commands: 405 (ParticleCommands.cpp).
void RegisterParticleCommands();

// Media file and video texture commands: 21, 23, 51-59, 346, 362, 380 (MediaCommands.cpp).
void RegisterMediaCommands();

// Sound, 3D-sound and mixer commands: 9, 10, 129, 317, 318, 369, 372, 396,
// 397 (SoundCommands.cpp).
void RegisterSoundCommands();

} // namespace QuvPython
