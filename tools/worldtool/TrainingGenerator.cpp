/*
 * Turns the text of the training plans into one binary file per plan. Each line of a plan gives
 * one day's activity kinds, which gather in a week buffer shared by the two callbacks; when a
 * block is complete, its name and the buffer go to the writer. A failure is reported on standard
 * error and returned as false.
 */
#include "tools/worldtool/TrainingGenerator.h"

#include "platform/Files.h"
#include "tools/worldtool/SourceFile.h"
#include "world/humans/CTrainingManager.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tools {

namespace {

bool writePlan(const std::string& outputDir, const std::string& name, const std::vector<uint8_t>& week)
{
    // The plan writer is handed a bare pointer without a length, so the slot count must be exact
    // before the call.
    if (week.size() != TRAINING_WEEK_SLOTS) {
        std::fprintf(stderr, "worldtool: training plan %s has %zu slots, not %d\n", name.c_str(), week.size(),
                     TRAINING_WEEK_SLOTS);
        return false;
    }
    const std::string path = outputDir + "/Data/Training/" + name + ".ptp";
    if (!CTrainingManager::WritePlanFile(path.c_str(), week.data())) {
        std::fprintf(stderr, "worldtool: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool TrainingGenerator::generate(const GeneratorContext& context)
{
    const std::string source = context.sourceDir + "/training/plans.txt";
    std::ifstream in(source);
    if (!in) {
        std::fprintf(stderr, "worldtool: cannot read %s\n", source.c_str());
        return false;
    }
    // Made before the first plan is written, since writePlan only names a file inside it.
    if (!plat::makeDirectories(context.outputDir + "/Data/Training")) {
        std::fprintf(stderr, "worldtool: cannot make Data/Training\n");
        return false;
    }
    std::vector<uint8_t> week;
    return readNamedBlocks(
        in, source, "plan",
        [&week](const std::string& line) {
            std::istringstream fields(line);
            int nKind = 0;
            int nSlots = 0;
            while (fields >> nKind) {
                if (nKind < 0 || nKind >= TRAINING_ACTIVITY_KINDS)
                    break;
                week.push_back(static_cast<uint8_t>(nKind));
                ++nSlots;
            }
            // One line is one day: a day with too few or too many slots is refused here, before it
            // can shift the days after it.
            return nSlots == TRAINING_SLOTS_PER_DAY && fields.eof();
        },
        [&](const std::string& name) {
            const bool bWritten = writePlan(context.outputDir, name, week);
            // Emptied for the next plan, whose slots would otherwise follow this one's and fail
            // the count in writePlan.
            week.clear();
            return bWritten;
        });
}

}  // namespace tools
