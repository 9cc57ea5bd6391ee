#include "TextLocale.h"

#include <clocale>
#include <cstring>
#include <langinfo.h>

void matchTextLocaleToQt()
{
    const char *codeset = nl_langinfo(CODESET);
    if (codeset && std::strcmp(codeset, "UTF-8") == 0)
        return;
    // Only the character type: messages, numbers and collation stay the user's.
    std::setlocale(LC_CTYPE, "C.UTF-8");
}
