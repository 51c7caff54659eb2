/*
 * Gives the platform services their system back ends; when no X11 layout service can be made, the
 * installed one stays.
 */
#include "platform/backends/backends.h"

#include "platform/layouts.h"
#include "platform/wavedevice.h"

#include <QGuiApplication>

void InstallPlatformBackends()
{
    SetWaveBackend(MakeQtWaveBackend());
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        if (std::unique_ptr<CKeyboardLayoutService> xkb = CreateXkbLayoutService())
            SetPlatformLayoutService(std::move(xkb));
}
