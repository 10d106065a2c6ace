#pragma once
// The separators the language in play writes numbers with. Once a language
// sets them, GetNumberSeparators gives them whatever the Currency option;
// until then (or after a thousands separator of 0) the option's apply.

// The no-break space (Windows-1252) that groups thousands where a blank
// does, without letting a wrapped line break inside the number.
constexpr char kNoBreakSpace = '\xA0';

void SetLanguageNumberSeparators(char cThousands, char cDecimal);
// False while no language has set its separators.
bool GetLanguageNumberSeparators(char* pcThousands, char* pcDecimal);
