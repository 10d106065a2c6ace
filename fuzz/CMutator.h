#pragma once
// The inputs of a mutation run without libFuzzer: each one a seed of the
// corpus changed by a few of the usual mutations (bit flips, bytes and words
// set to values that break counts and lengths, inserts, erases, truncation,
// runs duplicated, two seeds spliced). The choices come from a generator of
// a fixed seed, so that the same seed and corpus give the same inputs.
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace fuzz {

class CMutator {
public:
    // seeds must hold at least one input (an empty input is one).
    CMutator(std::vector<std::vector<uint8_t>> seeds, uint64_t qwSeed);

    // Replaces input with the next input of the run.
    void Next(std::vector<uint8_t>& input);
    // No input is longer: the longest seed and room to grow.
    size_t GetMaxSize() const { return m_nMaxSize; }

private:
    using Mutation = void (CMutator::*)(std::vector<uint8_t>&);

    size_t Below(size_t nBound);
    void FlipBit(std::vector<uint8_t>& input);
    void SetByte(std::vector<uint8_t>& input);
    void SetWord(std::vector<uint8_t>& input);
    void StepWord(std::vector<uint8_t>& input);
    void ChangeDecimal(std::vector<uint8_t>& input);
    void InsertBytes(std::vector<uint8_t>& input);
    void InsertRepeatedByte(std::vector<uint8_t>& input);
    void EraseRun(std::vector<uint8_t>& input);
    void Truncate(std::vector<uint8_t>& input);
    void DuplicateRun(std::vector<uint8_t>& input);
    void CopyRunOver(std::vector<uint8_t>& input);
    void Splice(std::vector<uint8_t>& input);
    void WriteWord(std::vector<uint8_t>& input, size_t nAt, size_t nWidth, bool bBigEndian, uint64_t qwValue);

    static const Mutation s_mutations[];

    std::vector<std::vector<uint8_t>> m_seeds;
    std::mt19937_64 m_random;
    size_t m_nMaxSize = 0;
};

}  // namespace fuzz
