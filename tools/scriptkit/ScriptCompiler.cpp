/*
 * Turns a line-based text source into a little-endian binary script, and does so for a whole
 * folder of sources. Parsing comes first: compileFormScript reads the lines into SourceEntry
 * records, with CompileWords encoding the texts and ParseNumbers checking the numbers; the current
 * entry and variant are simply the last ones in their vectors. Output starts once the source has
 * been read to its end, because the header needs the final entry count and the size of the shared
 * text block. compileFormScripts repeats this per source, refuses two sources with the same output
 * name and stops at the first error.
 */
#include "tools/scriptkit/ScriptCompiler.h"

#include "platform/SafeFile.h"
#include "platform/Font.h"
#include "shell/CFormScript.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace tools {

namespace {

// The value names of the sources and the code bytes they compile to.
const std::map<std::string, uint8_t>& ValueNames()
{
    // CompileWords looks a name up exactly as it stands between the braces, so case and inner
    // spaces count. None of the codes is 0, the byte that ends a text in the compiled block; a new
    // one must keep to that.
    static const std::map<std::string, uint8_t> names = {
        {"player", 1},
        {"player2", 4},
        {"date2", 10},
        {"ground", 11},
        {"capacity", 13},
        {"rating", 14},
        {"money", 16},
        {"date", 18},
        {"value", 20},
        {"manager", 26},
        {"club short", 28},
        {"country of value", 30},
        {"club", 33},
        {"other club", 34},
        {"score", 37},
        {"club country", 41},
        {"other club country", 42},
        {"nationality", 45},
        {"hundredths", 47},
        {"staff role", 58},
        {"staff", 59},
        {"country", 60},
        {"amount2", 63},
        {"decimal1", 64},
        {"amount3", 66},
        {"amount4", 67},
        {"decimal2", 69},
        {"decimal3", 70},
        {"sponsor place", 71},
    };
    return names;
}

// One wording of an entry, already in the game's bytes. The headline stays empty when the source
// gives none.
struct Variant {
    std::string body;
    std::string headline;
};

// An entry while its source is being read. The arrays and the target start at 0, so whatever the
// source leaves out is written as 0.
struct SourceEntry {
    std::array<uint16_t, FORMSCRIPT_CONDITIONS> conditions{};
    std::array<uint8_t, FORMSCRIPT_PICTURES> pictures{};
    uint16_t wTarget = 0;
    std::vector<Variant> variants;
};

// Words to the game's bytes: braces become the mark and the code byte.
bool CompileWords(const std::string& words, std::string& out, std::string& reason)
{
    // Collects the ordinary characters since the last value. They are converted apart from the
    // mark and code bytes, which must reach the output unchanged: "Hi {club}!" becomes "Hi ", the
    // mark, 33 and "!".
    std::string plain;
    out.clear();
    // Going byte by byte is fine for UTF-8: the bytes of a multi-byte character are all above 127
    // and cannot be mistaken for a brace or an at sign.
    for (size_t i = 0; i < words.size(); ++i) {
        if (words[i] == '@') {
            reason = "a bare at sign; values are written in braces";
            return false;
        }
        if (words[i] == '}') {
            reason = "a closing brace without its opening one";
            return false;
        }
        if (words[i] != '{') {
            plain += words[i];
            continue;
        }
        const size_t nEnd = words.find('}', i);
        if (nEnd == std::string::npos) {
            reason = "a brace left open";
            return false;
        }
        const std::string name = words.substr(i + 1, nEnd - i - 1);
        const auto found = ValueNames().find(name);
        if (found == ValueNames().end()) {
            reason = "no value is named {" + name + "}";
            return false;
        }
        const std::string encoded = plat::utf8ToAnsi(plain.c_str());
        // The check takes a '?' that the conversion added as a replaced character. Question marks
        // written in the source count on both sides and so pass.
        if (std::count(encoded.begin(), encoded.end(), '?') != std::count(plain.begin(), plain.end(), '?')) {
            reason = "a character the game cannot show";
            return false;
        }
        out += encoded;
        plain.clear();
        out += static_cast<char>(FORMSCRIPT_TOKEN_MARK);
        out += static_cast<char>(found->second);
        // The loop's own increment then steps past the closing brace.
        i = nEnd;
    }
    // The words after the last value, or the whole text if it has none, still wait in plain and
    // get the same conversion and check.
    const std::string encoded = plat::utf8ToAnsi(plain.c_str());
    if (std::count(encoded.begin(), encoded.end(), '?') != std::count(plain.begin(), plain.end(), '?')) {
        reason = "a character the game cannot show";
        return false;
    }
    out += encoded;
    return true;
}

// Reads the rest of a statement as decimal numbers from 0 to nLimit, at most nMax of them. No
// words at all still gives true with an empty list, so a caller that needs a number or an exact
// count checks the size itself.
bool ParseNumbers(std::istringstream& in, size_t nMax, long nLimit, std::vector<long>& numbers)
{
    numbers.clear();
    std::string word;
    while (in >> word) {
        char* pEnd = nullptr;
        const long nValue = std::strtol(word.c_str(), &pEnd, 10);
        // *pEnd is not 0 when something follows the digits, as in "12x". The size is tested before
        // the push, so one number too many fails instead of being dropped.
        if (*pEnd || word.empty() || nValue < 0 || nValue > nLimit || numbers.size() == nMax)
            return false;
        numbers.push_back(nValue);
    }
    return true;
}

}  // namespace

bool compileFormScript(const std::string& sourcePath, std::string& outputName, std::vector<uint8_t>& bytes,
                       std::string& error)
{
    std::ifstream in(sourcePath);
    if (!in) {
        error = sourcePath + ": cannot be read";
        return false;
    }
    bool bHeadlines = false, bPictures = false;
    std::vector<SourceEntry> entries;
    outputName.clear();
    int nLine = 0;
    // Gives false, so that a branch can report and leave in one return statement. It captures
    // nLine by reference and thus names the line being read at that moment.
    auto fail = [&](const std::string& reason) {
        error = sourcePath + ":" + std::to_string(nLine) + ": " + reason;
        return false;
    };
    for (std::string line; std::getline(in, line);) {
        ++nLine;
        // Sources with Windows line ends leave a carriage return here, which would otherwise
        // become part of a keyword, file name or text.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        // Splits at the first space and keeps the rest as it is, so further spaces in a text
        // survive. A keyword standing alone gives an empty rest.
        const size_t nSpace = line.find(' ');
        const std::string keyword = line.substr(0, nSpace);
        const std::string rest = nSpace == std::string::npos ? "" : line.substr(nSpace + 1);
        std::istringstream args(rest);
        std::vector<long> numbers;
        if (outputName.empty() && keyword != "script")
            return fail("the first statement names the script");
        if (keyword == "script") {
            // At least five characters means one before ".fmc", and it also keeps the substr start
            // from going below 0. Separators are refused because the name is later joined to the
            // output folder.
            if (!outputName.empty() || rest.empty() || rest.find_first_of("/\\ ") != std::string::npos ||
                rest.size() < 5 || rest.substr(rest.size() - 4) != ".fmc")
                return fail("script takes one file name ending in .fmc, once");
            outputName = rest;
        } else if (keyword == "headlines" && entries.empty() && rest.empty()) {
            // Accepted before the first entry alone, since the flag sets the layout of all entry
            // records.
            bHeadlines = true;
        } else if (keyword == "pictures" && entries.empty() && rest.empty()) {
            // The keyword has two meanings: bare and before the first entry it is this switch, and
            // in all other cases it falls through to the branch that reads picture numbers.
            bPictures = true;
        } else if (keyword == "entry") {
            // A 0 is refused because unused condition slots hold 0. "entry 160 7" fills the first
            // two slots and leaves the others 0.
            if (!ParseNumbers(args, FORMSCRIPT_CONDITIONS, 0xFFFF, numbers) || numbers.empty() ||
                std::count(numbers.begin(), numbers.end(), 0))
                return fail("entry takes one to six condition tokens from 1 to 65535");
            // The header stores the number of entries in 16 bits, so 65535 is the most it can
            // hold.
            if (entries.size() == 0xFFFF)
                return fail("too many entries");
            SourceEntry entry;
            std::copy(numbers.begin(), numbers.end(), entry.conditions.begin());
            entries.push_back(entry);
        } else if (keyword == "pictures") {
            if (!bPictures || entries.empty())
                return fail("picture numbers belong to an entry of a script with pictures");
            if (!ParseNumbers(args, FORMSCRIPT_PICTURES, 255, numbers) || numbers.size() != FORMSCRIPT_PICTURES)
                return fail("pictures takes six numbers from 0 to 255");
            std::copy(numbers.begin(), numbers.end(), entries.back().pictures.begin());
        } else if (keyword == "target") {
            if (entries.empty())
                return fail("a target belongs to an entry");
            if (!ParseNumbers(args, 1, FORMSCRIPT_LAST_TARGET, numbers) || numbers.size() != 1)
                return fail("target takes one number from 0 to " + std::to_string(FORMSCRIPT_LAST_TARGET));
            // A second target line for the same entry replaces the first.
            entries.back().wTarget = static_cast<uint16_t>(numbers[0]);
        } else if (keyword == "text") {
            if (entries.empty())
                return fail("a text belongs to an entry");
            Variant variant;
            std::string reason;
            if (!CompileWords(rest, variant.body, reason))
                return fail(reason);
            entries.back().variants.push_back(variant);
        } else if (keyword == "headline") {
            if (!bHeadlines || entries.empty() || entries.back().variants.empty())
                return fail("a headline follows the text of its variant, in a script with headlines");
            std::string reason;
            // Writes straight into the last variant. CompileWords clears its output first, so a
            // repeated headline replaces the earlier one.
            if (!CompileWords(rest, entries.back().variants.back().headline, reason))
                return fail(reason);
        } else {
            return fail("unknown statement '" + keyword + "'");
        }
    }
    if (outputName.empty())
        return fail("the source names no script");

    // The text block: every text once, each ended by a 0.
    std::string text;
    // Maps each text to its place in the block, so that equal texts share one copy. Placing "AB",
    // "C" and "AB" again gives the offsets 0, 3 and 0 and a block of 5 bytes.
    std::map<std::string, uint32_t> offsets;
    auto place = [&](const std::string& words) {
        const auto found = offsets.find(words);
        if (found != offsets.end())
            return found->second;
        const auto dwOffset = static_cast<uint32_t>(text.size());
        text += words;
        text += '\0';
        offsets.emplace(words, dwOffset);
        return dwOffset;
    };
    bytes.clear();
    std::vector<uint8_t> body;
    // This first pass fills the text block, so that its size is final when the header is written.
    // The place calls further down then just find the known offsets; a text first placed there
    // would make the header's size wrong.
    for (const SourceEntry& entry : entries)
        for (const Variant& variant : entry.variants) {
            place(variant.body);
            place(variant.headline);
        }
    // Low byte first, whatever the host's byte order: 0x1234 is written as 34 12. put32 builds on
    // it with the low half first.
    auto put16 = [&bytes](uint32_t v) {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto put32 = [&](uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    // The header takes 16 bytes: mark 4, entry count 2, zero 2, text size 4, the two flags 1 each,
    // zero 2.
    put32(FORMSCRIPT_MARK);
    put16(static_cast<uint32_t>(entries.size()));
    put16(0);
    put32(static_cast<uint32_t>(text.size()));
    bytes.push_back(bHeadlines ? 1 : 0);
    bytes.push_back(bPictures ? 1 : 0);
    put16(0);
    for (const SourceEntry& entry : entries) {
        // Records vary in length, so a reader has to walk them in order. With six conditions, six
        // pictures, two variants and headlines, one takes 12 + 2 + 2 + 6 + 8 + 8 = 38 bytes.
        for (uint16_t wToken : entry.conditions)
            put16(wToken);
        put16(entry.wTarget);
        put16(static_cast<uint32_t>(entry.variants.size()));
        if (bPictures)
            bytes.insert(bytes.end(), entry.pictures.begin(), entry.pictures.end());
        for (const Variant& variant : entry.variants)
            put32(place(variant.body));
        // All body offsets come first and then all headline offsets, in the same variant order;
        // the two are not interleaved.
        if (bHeadlines)
            for (const Variant& variant : entry.variants)
                put32(place(variant.headline));
    }
    // The text block closes the file. The offsets in the records count from its first byte, not
    // from the start of the file.
    bytes.insert(bytes.end(), text.begin(), text.end());
    return true;
}

bool compileFormScripts(const std::string& sourceFolder, const std::string& gameFolder, const std::string& language,
                        std::string& error)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> sources;
    std::error_code code;
    for (const auto& entry : fs::directory_iterator(sourceFolder, code))
        if (entry.path().extension() == ".txt")
            sources.push_back(entry.path());
    // Directory order is unspecified; sorting makes it repeatable which source is compiled first
    // and which one an error names.
    std::sort(sources.begin(), sources.end());
    // A folder that cannot be opened and one without .txt files give the same error.
    if (code || sources.empty()) {
        error = sourceFolder + ": no script sources";
        return false;
    }
    const fs::path output = fs::path(gameFolder) / "Scripts" / language;
    fs::create_directories(output, code);
    std::map<std::string, std::string> written;
    for (const fs::path& source : sources) {
        std::string name;
        std::vector<uint8_t> bytes;
        if (!compileFormScript(source.string(), name, bytes, error))
            return false;
        // Tested before writing, so the script of the earlier source is not overwritten. Scripts
        // written before an error stay in the output folder.
        if (written.count(name)) {
            error = source.string() + ": " + name + " is compiled from " + written[name] + " already";
            return false;
        }
        written[name] = source.string();
        if (!plat::writeWholeFile((output / name).string(), bytes.data(), bytes.size())) {
            error = (output / name).string() + ": cannot be written";
            return false;
        }
    }
    return true;
}

}  // namespace tools
