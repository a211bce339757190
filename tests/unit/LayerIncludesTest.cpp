// The layers point one way: every include of the product's code names its own folder or
// one below it (app -> ui -> browser, launch -> settings -> platform; browser and launch
// do not use each other).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Layer {
    const char* name;              // the folder
    std::set<std::string> mayUse;  // folders its includes may name, itself included
};

const Layer kLayers[] = {
    {"app", {"app", "ui", "browser", "launch", "settings", "platform"}},
    {"ui", {"ui", "browser", "launch", "settings", "platform"}},
    {"browser", {"browser", "settings", "platform"}},
    {"launch", {"launch", "settings", "platform"}},
    {"settings", {"settings", "platform"}},
    {"platform", {"platform"}},
};

// "file:line: #include ..." for each quoted include of the folder's code that names a
// folder it may not use (or no folder at all).
std::vector<std::string> ForbiddenIncludes(const Layer& layer) {
    static const std::regex include(R"(^\s*#\s*include\s*"([^"/]*)/?[^"]*")");
    std::vector<std::string> found;
    int files = 0;
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(VARNOSK_SOURCE_DIR) / layer.name)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (std::regex_search(line, m, include) && layer.mayUse.count(m[1].str()) == 0)
                found.push_back(fs::relative(entry.path(), VARNOSK_SOURCE_DIR).string() + ":" +
                                std::to_string(number) + ": " + line);
        }
    }
    if (files == 0) found.push_back(std::string(layer.name) + ": no source files read");
    return found;
}

class LayerIncludes : public testing::TestWithParam<Layer> {};

TEST_P(LayerIncludes, NameOnlyTheLayerItselfAndTheLayersBelow) {
    const std::vector<std::string> forbidden = ForbiddenIncludes(GetParam());
    std::string listed;
    for (const std::string& f : forbidden) listed += f + "\n";
    EXPECT_TRUE(forbidden.empty()) << "includes that reach up or across:\n" << listed;
}

INSTANTIATE_TEST_SUITE_P(Product, LayerIncludes, testing::ValuesIn(kLayers),
                         [](const testing::TestParamInfo<Layer>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
