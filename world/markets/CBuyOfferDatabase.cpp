/*
 * Moves one buy offer between memory and its binary record. Load and Save share a single field
 * list, so a change to its order or widths alters both directions and the stored format together.
 */
#include "world/markets/CBuyOfferDatabase.h"

#include "common/CBinaryFile.h"
#include "common/CDate.h"
#include "common/DebugLog.h"

CBuyOfferDatabase::CBuyOfferDatabase()
{
    m_adwContract[CONTRACT_START] = CDate(1970, 1, 1).GetValue();
    m_adwContract[CONTRACT_END] = CDate(1972, 1, 1).GetValue();
}

// The record's fields in file order, read or written alike.
template <class STREAM, class OFFER>
void CBuyOfferDatabase::Fields(STREAM& stream, OFFER& offer)
{
    // The order fixes the offsets: 44 bytes of terms and 52 of contract put m_dwOfferID at 96 and
    // m_dwValue100 at 100, and the last byte completes FILE_SIZE, 132.
    for (auto& dw : offer.m_adwTerms)
        stream.Field(dw);
    for (auto& dw : offer.m_adwContract)
        stream.Field(dw);
    stream.Field(offer.m_dwOfferID);
    stream.Field(offer.m_dwValue100);
    stream.Field(offer.m_dwPlayer);
    stream.Field(offer.m_dwValue108);
    stream.Field(offer.m_dwSecondParty);
    stream.Field(offer.m_dwValue116);
    stream.Field(offer.m_wBiddingClub);
    stream.Field(offer.m_wValue122);
    stream.Field(offer.m_wDaysWaited);
    stream.Field(offer.m_wFlags);
    for (auto& by : offer.m_abyValues)
        stream.Field(by);
    stream.Field(offer.m_byCountdown);
}

bool CBuyOfferDatabase::Load(CBinaryReader& reader)
{
    Fields(reader, *this);
    // Neither value is in the record, so a reused object would otherwise keep its previous
    // offer's.
    m_byFinished = 0;
    m_dwMade = 0;
    // Checked once after all fields, so on failure the object is already overwritten.
    if (reader.Failed()) {
        DebugLog(1, "[CBuyOfferDatabase::Load] The buy offer record is cut short");
        return false;
    }
    if (m_dwPlayer == 0) {
        DebugLog(1, "[CBuyOfferDatabase::Load] Buy offer %u names no player", m_dwOfferID);
        reader.Fail();
        return false;
    }
    return true;
}

bool CBuyOfferDatabase::Save(CBinaryWriter& writer) const
{
    Fields(writer, *this);
    return !writer.Failed();
}
