#pragma once
// Reading and writing the line-based data files (CP932, CRLF) by the rules the
// save file and both catalogues share.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kolmar {

// Reads values from the raw bytes of one file, in the manner of a line-based
// text read: a number skips blanks and line ends, takes the run up to the
// next blank or control character and drops the rest of its line; a string
// is the rest of the current line. Past the end a number is 0, a string "".
class TextReader {
public:
    explicit TextReader(std::string bytes);

    // nullopt when the run is not an optionally signed decimal that fits in
    // 32 bits; the reader is then left after the bad line.
    std::optional<std::int32_t> readNumber();
    // The rest of the line, converted to UTF-8.
    std::string readString();

    // 1-based line on which the last value was read.
    int lastLine() const { return lastLine_; }
    bool atEnd() const { return pos_ >= bytes_.size(); }

private:
    void skipLineEnd();
    void skipRestOfLine();

    std::string bytes_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int lastLine_ = 0;
};

// Accumulates lines and writes them as CP932 with CRLF endings.
class TextWriter {
public:
    void number(std::int32_t v);
    void line(const std::string& utf8);
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

struct FileError {
    std::string message;  // Japanese, for a message box
};

// Whole-file read; nullopt (and err filled) when it cannot be opened.
std::optional<std::string> readWholeFile(const std::filesystem::path& p, FileError* err);

// Writes through a temporary file in the same folder, flushed to disk and
// renamed over the old one, so a crash never leaves half a file behind.
bool writeFileAtomically(const std::filesystem::path& p, const std::string& bytes,
                         FileError* err);

// Removes a file and makes the removal reach the disk. True when the file
// is gone (or was never there).
bool removeFileDurably(const std::filesystem::path& p, FileError* err);

// A path's file name for messages ("dat/my.dat" style, relative to root).
std::string displayName(const std::filesystem::path& p);

}  // namespace kolmar
