#pragma once
// What the harnesses share: a scratch folder of the process (in memory where
// the system has one), and the fuzzer's bytes put there as a file for
// readers that take a path.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// The process's scratch folder, made on the first call.
const std::string& ScratchFolder();
// Writes the bytes as the file of that name in the scratch folder (folders
// on the way made); its path.
std::string WriteScratchFile(const std::string& name, const uint8_t* pData, size_t nSize);

}  // namespace fuzz
