#include "xframework/LanguageSeparators.h"

namespace {

char g_cThousands = 0;
char g_cDecimal = '.';

}  // namespace

void SetLanguageNumberSeparators(char cThousands, char cDecimal)
{
    g_cThousands = cThousands;
    g_cDecimal = cDecimal;
}

bool GetLanguageNumberSeparators(char* pcThousands, char* pcDecimal)
{
    if (!g_cThousands)
        return false;
    *pcThousands = g_cThousands;
    *pcDecimal = g_cDecimal;
    return true;
}
