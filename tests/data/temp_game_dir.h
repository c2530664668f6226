#pragma once
// A throw-away program folder with dat/ for one test.
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace kolmar::test {

class TempGameDir {
public:
    TempGameDir() {
        char pattern[] = "/tmp/kolmar-test-XXXXXX";
        root_ = mkdtemp(pattern);
        std::filesystem::create_directories(root_ / "dat");
    }
    ~TempGameDir() {
        std::error_code ec;
        std::filesystem::permissions(root_ / "dat", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(root_, ec);
    }
    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path dat(const std::string& f) const { return root_ / "dat" / f; }

    void write(const std::filesystem::path& p, const std::string& bytes) const {
        std::ofstream o(p, std::ios::binary);
        o << bytes;
    }
    std::string read(const std::filesystem::path& p) const {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void copyFixture(const std::string& fixture, const std::string& datName) const {
        std::filesystem::copy_file(std::filesystem::path(KOLMAR_SOURCE_DIR) / "tests/data/fixtures" / fixture,
                                   dat(datName), std::filesystem::copy_options::overwrite_existing);
    }
    // The four files a start-up reads, from the converter-made fixtures.
    void installFixtures() const {
        copyFixture("my_cp932.dat", "my.dat");
        copyFixture("name_cp932.dat", "name.dat");
        copyFixture("card_cp932.dat", "card.dat");
        copyFixture("icon_cp932.dat", "icon.dat");
    }

private:
    std::filesystem::path root_;
};

}  // namespace kolmar::test
