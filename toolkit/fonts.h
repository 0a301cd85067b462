// The interface's fonts: Tahoma, as the windows were laid out for, or a fallback narrow enough
// that every caption still fits the control it was sized for.
#pragma once

#include <QFont>

namespace tk {

// Registers Debian's fonts-wine Tahoma, which covers Russian but lies outside fontconfig's
// folders, with the process's fonts. Its font id, or -1 where it is not installed.
int register_tahoma();

// The interface font of `pixel_size` pixels height: Tahoma where it is registered or
// installed; otherwise Liberation Sans (Arial's metric twin), drawn a twentieth narrower, since
// at its own width "Количество переменных 100" would run under the settings' spin button.
QFont ui_font(int pixel_size);

}  // namespace tk
