#pragma once

// The program's Chinese texts are drawn in Simplified Chinese forms under
// any locale. Under a Japanese, Korean or Traditional Chinese locale two
// things would pick other forms: fontconfig, which by the locale's language
// swaps the named Simplified Chinese face for its Japanese, Korean or
// Traditional sibling, and the shaper, which by the character type's
// language takes that language's forms out of the Simplified face itself.

// Before the application object: fontconfig takes its language from the
// environment once, when it first matches a font.
void preferSimplifiedChineseFonts();

// After the application object, which sets the C library's locale from the
// environment, and before any text is laid out:
//  - Qt takes every 8-bit text for UTF-8. Where the character type says
//    otherwise (LANG=C, a legacy codeset), the texts that Xlib converts by
//    that locale, the window title's WM_NAME above all, arrive garbled, so
//    the character type is made UTF-8 to match Qt.
//  - The shaper's language is fixed to none in particular, which gives the
//    Simplified Chinese face its own forms, and the environment is given
//    back as it was for the programs the editor starts.
void matchTextLocaleToQt();
