#include "AppMark.h"

AppMark &replyMark()
{
    static AppMark mark;
    return mark;
}

AppMark &micPageMark()
{
    static AppMark mark;
    return mark;
}
