/*
 * Hands every caller the same process-wide mark, created on first use.
 */
#include "AppMark.h"

AppMark &replyMark()
{
    static AppMark mark;
    return mark;
}
