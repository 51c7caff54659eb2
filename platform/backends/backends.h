#pragma once
// The system back ends of the platform services: sound through Qt Multimedia
// and keyboard layouts through the X11 keyboard extension. The program installs
// them at start; tests run without them (the null back ends).
#include <memory>

class CKeyboardLayoutService;
class CWaveBackend;

std::unique_ptr<CWaveBackend> MakeQtWaveBackend();
// The X11 back end, or null when the program was built without it or no display
// can be opened.
std::unique_ptr<CKeyboardLayoutService> CreateXkbLayoutService();

// Installs the sound back end, and on the xcb platform the keyboard-layout one.
void InstallPlatformBackends();
