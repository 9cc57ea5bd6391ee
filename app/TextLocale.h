#pragma once

// Qt takes every 8-bit text for UTF-8. Where the C library's character
// type says otherwise (LANG=C, a legacy codeset), the texts that Xlib
// converts by that locale, the window title's WM_NAME above all, arrive
// garbled: after the application object, which sets the locale from the
// environment, the character type is made UTF-8 to match Qt.
void matchTextLocaleToQt();
