#pragma once

// One bitmap of a design drawn in code: its name in the archive, its size
// and the painter's commands that draw it.
#include <string>
#include <vector>

namespace tools {

struct DrawingSheet {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::string> commands;
};

}  // namespace tools
