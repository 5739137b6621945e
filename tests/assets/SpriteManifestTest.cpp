// The sprite manifests are what the interface data refers to by path: every file they
// list exists, has the listed size and slices inside itself, and every sprite file is
// listed and drawable.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ui/Sprite.h"

namespace Nabtopia::Platform {
namespace {

namespace fs = std::filesystem;
const fs::path kSprites = fs::path(NAB_ASSETS_DIR) / "sprites";

struct Row {
    std::vector<std::string> files;
    int width = 0, height = 0;       // 0 when the row gives no size
    std::vector<int> border;         // [l, b, r, t] when given
    int line = 0;
};

std::vector<Row> ReadManifest(const fs::path& file) {
    std::ifstream in(file);
    std::vector<Row> rows;
    std::string text;
    const std::regex svg(R"(([A-Za-z0-9_/]+\.svg))"), size(R"(\|\s*(\d+) x (\d+)\s*\|)"),
        border(R"(\[(\d+), (\d+), (\d+), (\d+)\])");
    for (int n = 1; std::getline(in, text); ++n) {
        if (text.rfind("| ", 0) != 0) continue;
        Row row;
        row.line = n;
        // The files are named in the first cell that names any.
        std::stringstream cells(text.substr(1));
        for (std::string cell; row.files.empty() && std::getline(cells, cell, '|');)
            for (std::sregex_iterator it(cell.begin(), cell.end(), svg), end; it != end; ++it) row.files.push_back((*it)[1]);
        if (row.files.empty()) continue;
        std::smatch m;
        if (std::regex_search(text, m, size)) row.width = std::stoi(m[1]), row.height = std::stoi(m[2]);
        if (std::regex_search(text, m, border))
            for (int k = 1; k <= 4; ++k) row.border.push_back(std::stoi(m[k]));
        rows.push_back(row);
    }
    return rows;
}

// Each manifest with the folders its file names are relative to.
struct Manifest {
    fs::path readme;
    std::vector<fs::path> folders;
};

std::vector<Manifest> Manifests() {
    return {{kSprites / "ui" / "README.md", {kSprites / "ui"}},
            {kSprites / "machines" / "README.md", {kSprites / "machines" / "M0", kSprites / "machines" / "M1", kSprites / "machines" / "M2"}}};
}

TEST(SpriteManifest, ListedFilesExistWithTheirSizesAndBorders) {
    for (const Manifest& manifest : Manifests()) {
        std::vector<Row> rows = ReadManifest(manifest.readme);
        ASSERT_FALSE(rows.empty()) << manifest.readme;
        for (const Row& row : rows)
            for (const fs::path& folder : manifest.folders)
                for (const std::string& name : row.files) {
                    SCOPED_TRACE(manifest.readme.filename().string() + " line " + std::to_string(row.line) + ": " +
                                 (folder / name).string());
                    ASSERT_TRUE(fs::exists(folder / name));
                    TexturePtr t = RasterizeSvg((folder / name).string(), {});
                    if (row.width) {
                        EXPECT_EQ(t->width(), row.width);
                        EXPECT_EQ(t->height(), row.height);
                    }
                    if (!row.border.empty()) {
                        // A slice border leaves a middle to stretch.
                        EXPECT_LT(row.border[0] + row.border[2], t->width());
                        EXPECT_LT(row.border[1] + row.border[3], t->height());
                    }
                }
    }
}

TEST(SpriteManifest, EverySpriteFileIsListedAndDraws) {
    for (const Manifest& manifest : Manifests()) {
        std::set<std::string> listed;
        for (const Row& row : ReadManifest(manifest.readme)) listed.insert(row.files.begin(), row.files.end());
        for (const fs::path& folder : manifest.folders)
            for (const auto& entry : fs::recursive_directory_iterator(folder)) {
                if (entry.path().extension() != ".svg") continue;
                std::string name = fs::relative(entry.path(), folder).generic_string();
                EXPECT_TRUE(listed.count(name)) << name << " is missing from " << manifest.readme;
                TexturePtr t = RasterizeSvg(entry.path().string(), {});
                // Something is drawn: not a blank picture.
                int ink = 0;
                for (const Color32& c : t->pixels()) ink += c.a > 0;
                EXPECT_GT(ink, t->width() * t->height() / 20) << name;
            }
    }
}

}  // namespace
}  // namespace Nabtopia::Platform
