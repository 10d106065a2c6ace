/*
 * Next copies a drawn seed over the input and runs one to five mutations on it, each picked from
 * s_mutations and editing the bytes in place. Seeds, mutations, positions and values are all drawn
 * from the one generator, m_random, so adding, dropping or reordering a draw changes the inputs
 * that follow it. An earlier mutation may leave the input empty or very short, so those after it
 * either return early or rely on Below giving 0 for a bound of 0.
 */
#include "fuzz/CMutator.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <string>
#include <utility>

namespace fuzz {

namespace {

// Up to this many mutations are stacked on one seed.
constexpr size_t kMaxStackedMutations = 5;
// How far an input may outgrow the longest seed.
constexpr size_t kRoomToGrow = 1024;
// The longest run inserted, erased or duplicated at once.
constexpr size_t kMaxRun = 128;
// The most a word is stepped up or down by.
constexpr uint64_t kMaxStep = 35;
// Digits read of a decimal number in a text (more would overflow).
constexpr size_t kMaxDigits = 18;

// Values at the edges of counts, lengths and signed types, cut to the width
// they are written at.
constexpr int64_t kInterestingValues[] = {0,
                                          1,
                                          -1,
                                          16,
                                          32,
                                          64,
                                          100,
                                          127,
                                          128,
                                          -128,
                                          -129,
                                          255,
                                          256,
                                          512,
                                          1000,
                                          1024,
                                          4096,
                                          32767,
                                          32768,
                                          -32768,
                                          -32769,
                                          65535,
                                          65536,
                                          100663045,
                                          std::numeric_limits<int32_t>::max(),
                                          std::numeric_limits<int32_t>::min(),
                                          int64_t{std::numeric_limits<uint32_t>::max()},
                                          std::numeric_limits<int64_t>::max(),
                                          std::numeric_limits<int64_t>::min()};

// No width of 1 here: SetByte writes the same values cut to one byte.
constexpr size_t kWordWidths[] = {2, 4, 8};

bool IsDigit(uint8_t byte)
{
    return byte >= '0' && byte <= '9';
}

}  // namespace

// Next draws an index into this table, so the order of the entries is part of what a seed
// produces; moving or adding one changes its run. Each entry has the same chance.
const CMutator::Mutation CMutator::s_mutations[] = {&CMutator::FlipBit,
                                                    &CMutator::SetByte,
                                                    &CMutator::SetWord,
                                                    &CMutator::StepWord,
                                                    &CMutator::ChangeDecimal,
                                                    &CMutator::InsertBytes,
                                                    &CMutator::InsertRepeatedByte,
                                                    &CMutator::EraseRun,
                                                    &CMutator::Truncate,
                                                    &CMutator::DuplicateRun,
                                                    &CMutator::CopyRunOver,
                                                    &CMutator::Splice};

CMutator::CMutator(std::vector<std::vector<uint8_t>> seeds, uint64_t qwSeed)
    : m_seeds(std::move(seeds)), m_random(qwSeed)
{
    // With no seeds Below would still return 0, and Next would index an empty vector.
    if (m_seeds.empty())
        std::abort();
    for (const std::vector<uint8_t>& seed : m_seeds)
        m_nMaxSize = std::max(m_nMaxSize, seed.size());
    // Seeds of 300 and 5000 bytes give a limit of 6024. The driver sizes its shared buffer by it
    // before the run, so it must not grow later.
    m_nMaxSize += kRoomToGrow;
}

void CMutator::Next(std::vector<uint8_t>& input)
{
    input = m_seeds[Below(m_seeds.size())];
    const size_t nMutations = 1 + Below(kMaxStackedMutations);
    for (size_t i = 0; i < nMutations; ++i) {
        (this->*s_mutations[Below(std::size(s_mutations))])(input);
        // Cut after each mutation, not once at the end, so that stacked inserts and splices can't
        // build on an oversized input. With a limit of 6024, a splice of 6000 and 5000 bytes loses
        // its last 4976.
        if (input.size() > m_nMaxSize)
            input.resize(m_nMaxSize);
    }
}

// The generator's own output, not a standard distribution: those differ
// between standard libraries, and a seed must give the same run everywhere.
size_t CMutator::Below(size_t nBound)
{
    // A bound of 0 gives 0 without a draw, otherwise the result is 0 to nBound - 1. Callers that
    // index with it must rule out an empty input themselves.
    return nBound == 0 ? 0 : static_cast<size_t>(m_random() % nBound);
}

// The bit is drawn before the position, as the right side of ^= is evaluated first; splitting the
// statement must keep that order.
void CMutator::FlipBit(std::vector<uint8_t>& input)
{
    if (!input.empty())
        input[Below(input.size())] ^= static_cast<uint8_t>(1u << Below(8));
}

void CMutator::SetByte(std::vector<uint8_t>& input)
{
    if (input.empty())
        return;
    const size_t nAt = Below(input.size());
    // Only the low byte is kept: -129 becomes 0x7f, and 256 becomes 0.
    input[nAt] = Below(2) == 0 ? static_cast<uint8_t>(kInterestingValues[Below(std::size(kInterestingValues))])
                               : static_cast<uint8_t>(m_random());
}

// Puts the low nWidth bytes of the value at nAt: 0x0102 at width 2 is 02 01, or 01 02 when
// big-endian. The caller must make sure that nAt + nWidth is within the input.
void CMutator::WriteWord(std::vector<uint8_t>& input, size_t nAt, size_t nWidth, bool bBigEndian, uint64_t qwValue)
{
    for (size_t i = 0; i < nWidth; ++i)
        input[nAt + (bBigEndian ? nWidth - 1 - i : i)] = static_cast<uint8_t>(qwValue >> (8 * i));
}

void CMutator::SetWord(std::vector<uint8_t>& input)
{
    const size_t nWidth = kWordWidths[Below(std::size(kWordWidths))];
    // Keeps the subtraction below from wrapping round.
    if (input.size() < nWidth)
        return;
    const auto qwValue = static_cast<uint64_t>(kInterestingValues[Below(std::size(kInterestingValues))]);
    // The + 1 lets the word end on the last byte: 10 bytes and a width of 4 give positions 0 to 6.
    const size_t nAt = Below(input.size() - nWidth + 1);
    WriteWord(input, nAt, nWidth, Below(2) == 0, qwValue);
}

// A count or length one or a few off: read a word either way round, step
// it, and write it back the same way round.
void CMutator::StepWord(std::vector<uint8_t>& input)
{
    // 1, 2, 4 or 8 bytes.
    const size_t nWidth = size_t{1} << Below(4);
    if (input.size() < nWidth)
        return;
    const size_t nAt = Below(input.size() - nWidth + 1);
    const bool bBigEndian = Below(2) == 0;
    uint64_t qwValue = 0;
    for (size_t i = 0; i < nWidth; ++i)
        qwValue |= uint64_t{input[nAt + (bBigEndian ? nWidth - 1 - i : i)]} << (8 * i);
    const uint64_t qwStep = 1 + Below(kMaxStep);
    // Wraps at the word's width, since WriteWord drops the higher bytes: a one-byte 0 less 1
    // becomes 0xff, and a two-byte 0xffff plus 1 becomes 0.
    WriteWord(input, nAt, nWidth, bBigEndian, Below(2) == 0 ? qwValue + qwStep : qwValue - qwStep);
}

// Text formats hold their counts as decimal numbers: one of them, from a
// place drawn at random onwards, is made another.
void CMutator::ChangeDecimal(std::vector<uint8_t>& input)
{
    // On an empty input the search starts at the end and finds nothing. A start inside a number
    // changes only its remaining digits: 1234 entered at the 2 is read as 234.
    const auto start = std::find_if(input.begin() + static_cast<ptrdiff_t>(Below(input.size())), input.end(), IsDigit);
    if (start == input.end())
        return;
    const auto end = std::find_if_not(start, input.end(), IsDigit);
    int64_t nValue = 0;
    // 18 digits stay below 10^18, so even the doubling below fits in 64 signed bits. Further
    // digits are not read, but are erased with the rest.
    for (auto digit = start; digit != end && digit - start < static_cast<ptrdiff_t>(kMaxDigits); ++digit)
        nValue = nValue * 10 + (*digit - '0');
    switch (Below(6)) {
    case 0:
        ++nValue;
        break;
    case 1:
        --nValue;
        break;
    case 2:
        nValue *= 2;
        break;
    case 3:
        nValue /= 2;
        break;
    case 4:
        nValue = static_cast<int64_t>(m_random() % (uint64_t{1} << 32));
        break;
    default:
        nValue = kInterestingValues[Below(std::size(kInterestingValues))];
        break;
    }
    const std::string text = std::to_string(nValue);
    // The new text may differ in length (99 becomes 100), so the digits are erased and the text
    // inserted. Erasing invalidates start and end; only the returned position may be used.
    const auto at = input.erase(start, end);
    input.insert(at, text.begin(), text.end());
}

void CMutator::InsertBytes(std::vector<uint8_t>& input)
{
    const size_t nAt = Below(input.size() + 1);
    std::vector<uint8_t> bytes(1 + Below(8));
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(m_random());
    input.insert(input.begin() + static_cast<ptrdiff_t>(nAt), bytes.begin(), bytes.end());
}

void CMutator::InsertRepeatedByte(std::vector<uint8_t>& input)
{
    const size_t nAt = Below(input.size() + 1);
    // 3 to 128 copies.
    const size_t nCount = 3 + Below(kMaxRun - 2);
    const uint8_t byte =
        Below(2) == 0 ? static_cast<uint8_t>(Below(2) == 0 ? 0x00 : 0xff) : static_cast<uint8_t>(m_random());
    input.insert(input.begin() + static_cast<ptrdiff_t>(nAt), nCount, byte);
}

void CMutator::EraseRun(std::vector<uint8_t>& input)
{
    if (input.empty())
        return;
    // The count never exceeds the input, so one of up to 128 bytes can be erased whole.
    const size_t nCount = 1 + Below(std::min(input.size(), kMaxRun));
    const auto at = input.begin() + static_cast<ptrdiff_t>(Below(input.size() - nCount + 1));
    input.erase(at, at + static_cast<ptrdiff_t>(nCount));
}

void CMutator::Truncate(std::vector<uint8_t>& input)
{
    // The new size is below the old one, so at least one byte goes; an empty input stays empty.
    input.resize(Below(input.size()));
}

void CMutator::DuplicateRun(std::vector<uint8_t>& input)
{
    if (input.empty())
        return;
    const size_t nCount = 1 + Below(std::min(input.size(), kMaxRun));
    const auto from = input.begin() + static_cast<ptrdiff_t>(Below(input.size() - nCount + 1));
    // Copied first, because a vector can't insert a range of its own elements: growing would
    // invalidate the iterators.
    const std::vector<uint8_t> run(from, from + static_cast<ptrdiff_t>(nCount));
    input.insert(input.begin() + static_cast<ptrdiff_t>(Below(input.size() + 1)), run.begin(), run.end());
}

void CMutator::CopyRunOver(std::vector<uint8_t>& input)
{
    // An empty input would still give a count of 1, and the position bounds below would wrap.
    if (input.empty())
        return;
    const size_t nCount = 1 + Below(std::min(input.size(), kMaxRun));
    const size_t nFrom = Below(input.size() - nCount + 1);
    const size_t nTo = Below(input.size() - nCount + 1);
    // Through a copy: the two runs may overlap.
    const std::vector<uint8_t> run(input.begin() + static_cast<ptrdiff_t>(nFrom),
                                   input.begin() + static_cast<ptrdiff_t>(nFrom + nCount));
    std::copy(run.begin(), run.end(), input.begin() + static_cast<ptrdiff_t>(nTo));
}

// The head of this input and the tail of a seed: members and records of one
// file put after those of another.
void CMutator::Splice(std::vector<uint8_t>& input)
{
    const std::vector<uint8_t>& other = m_seeds[Below(m_seeds.size())];
    input.resize(Below(input.size() + 1));
    // Either part may be empty or whole, and the seed drawn may be the one this input began as.
    input.insert(input.end(), other.begin() + static_cast<ptrdiff_t>(Below(other.size() + 1)), other.end());
}

}  // namespace fuzz
