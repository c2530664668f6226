#pragma once
// The catalogue the build installed beside the game, read once per test run.
#include "tools/sim/program.h"

#include <gtest/gtest.h>

#include <string>

namespace kolmar::tools {

inline const Catalogue& catalogue() {
    static const Catalogue cat = [] {
        Catalogue c;
        std::string error;
        if (!loadCatalogue(KOLMAR_RUNTIME_DIR, c, &error)) ADD_FAILURE() << error;
        return c;
    }();
    return cat;
}

}  // namespace kolmar::tools
