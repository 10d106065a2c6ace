// The root's small value rules: money steps, a linear percentage and the
// merge of two club records tables.
#include "world/root/CDatabaseHandler.h"

int32_t CDatabaseHandler::RoundMoneyValue(int32_t nAmount)
{
    if (nAmount < 500)
        return 500;
    if (nAmount < 10000)
        return nAmount / 500 * 500;
    if (nAmount < 100000)
        return nAmount / 1000 * 1000;
    if (nAmount < 1000000)
        return nAmount / 10000 * 10000;
    return nAmount / 250000 * 250000;
}

float CDatabaseHandler::GetPercentageInRange(float fValue, float fA, float fB)
{
    if (fA == fB)
        return 100.0f;
    const float fLow = fA < fB ? fA : fB;
    const float fHigh = fA < fB ? fB : fA;
    const float fClamped = fValue < fLow ? fLow : fValue > fHigh ? fHigh : fValue;
    return 100.0f * (fClamped - fB) / (fA - fB);
}
