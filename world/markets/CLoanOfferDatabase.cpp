/*
 * Reads and writes a loan offer as a 36-byte record through one shared field list, so that Load
 * and Save keep the same order and widths. Load first checks that the record was whole, then
 * refuses player 0 and fails the reader as well, so that its caller sees the error on the stream
 * too.
 */
#include "world/markets/CLoanOfferDatabase.h"

#include "common/CBinaryFile.h"
#include "common/DebugLog.h"

// The record's fields in file order, read or written alike.
template <class STREAM, class OFFER>
void CLoanOfferDatabase::Fields(STREAM& stream, OFFER& offer)
{
    stream.Field(offer.m_dwOfferID);
    stream.Field(offer.m_adwWords[0]);
    stream.Field(offer.m_dwPlayer);
    stream.Field(offer.m_adwWords[1]);
    stream.Field(offer.m_adwWords[2]);
    stream.Field(offer.m_awHalves[0]);
    stream.Field(offer.m_wClub);
    stream.Field(offer.m_awHalves[1]);
    stream.Field(offer.m_awHalves[2]);
    stream.Field(offer.m_byKind);
    stream.Field(offer.m_abyBytes[0]);
    stream.Field(offer.m_abyBytes[1]);
    // Byte 31, which an ended offer's report overwrites with its age in days.
    stream.Pad(1);
    stream.Field(offer.m_abyBytes[2]);
    stream.Pad(3);
}

bool CLoanOfferDatabase::Load(CBinaryReader& reader)
{
    Fields(reader, *this);
    if (reader.Failed()) {
        DebugLog(1, "[CLoanOfferDatabase::Load] The loan offer record is cut short");
        return false;
    }
    if (m_dwPlayer == 0) {
        DebugLog(1, "[CLoanOfferDatabase::Load] Loan offer %u names no player", m_dwOfferID);
        reader.Fail();
        return false;
    }
    return true;
}

bool CLoanOfferDatabase::Save(CBinaryWriter& writer) const
{
    Fields(writer, *this);
    return !writer.Failed();
}
