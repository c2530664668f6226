#pragma once
// Helpers for tests that run whole games: a Qt application for the process
// and a private copy of the runtime folder (dat/ from the shipped files, cg/
// linked), so a test never touches the build's own save.
#include <QApplication>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace kolmar::test {

inline QApplication& qtApp() {
    static int argc = 1;
    static char name[] = "kolmar-test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);
    }();
    return *app;
}

class RuntimeCopy {
public:
    RuntimeCopy() {
        namespace fs = std::filesystem;
        char pattern[] = "/tmp/kolmar-game-XXXXXX";
        root_ = mkdtemp(pattern);
        const fs::path from(KOLMAR_RUNTIME_DIR);
        fs::create_directories(root_ / "dat");
        for (const auto& e : fs::directory_iterator(from / "dat")) {
            const std::string name = e.path().filename().string();
            // The player's own files stay out: the save and a duel's card record.
            if (name == "my.dat" || name.starts_with("duel_cards.dat") || name.ends_with(".tmp")) continue;
            fs::copy_file(e.path(), root_ / "dat" / name);
        }
        fs::copy_file(from / "share" / "my.dat", root_ / "dat" / "my.dat");
        std::error_code ec;
        fs::create_directory_symlink(from / "cg", root_ / "cg", ec);
    }
    ~RuntimeCopy() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path dat(const std::string& f) const { return root_ / "dat" / f; }
    std::string read(const std::filesystem::path& p) const {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void write(const std::filesystem::path& p, const std::string& bytes) const {
        std::ofstream(p, std::ios::binary) << bytes;
    }

private:
    std::filesystem::path root_;
};

}  // namespace kolmar::test
