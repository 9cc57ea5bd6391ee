#pragma once

#include <QImage>
#include <QString>

// One picture of the skin: its size, how it looks and an optional caption.
// Looks: panel, button, toggle, groove-h, groove-v, subpage, handle-h, handle-v,
// led, swatch (caption: a colour name), online, radio, arrow, cover, dial, pointer, marker, flag, logo,
// button-dark (for white text), key (a narrow button whose caption is sized
// as the widest of its row, so that the row reads in one size), channel (caption: the channel's colour name),
// symbol (state: 0 information, 1 success, 2 warning, 3 error),
// strip (caption: "text@x,width" items drawn on a clear ground); an arrow
// points down, with state 1 up.
// The state picks a shade: 0 normal, 1 hover, 2 pressed or checked,
// 3 disabled, 4 checked but disabled; for toggles and lamps 0 is off and 1 on.
struct SkinPicture {
    QString path;
    int width = 0;
    int height = 0;
    QString look;
    int state = 0;
    QString caption;
};

// Parses one line of the list: "path width height look [state [caption]]".
// False for a blank line, a comment or a malformed line.
bool parseSkinLine(const QString &line, SkinPicture &out);

// Draws the picture; a null image for a look it does not know. A picture of
// at most 256 colours comes back as a palette image with the same pixels:
// it is stored and decoded in a quarter of the bytes.
QImage paintSkin(const SkinPicture &picture);

// The painted picture as a palette image when that keeps every pixel, else
// the picture itself.
QImage compact(const QImage &painted);
