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
// is the rest of the current line. Past the end of the data there is no
// value at all (ended()): a file that stops early is not a file of zeros,
// and each caller says what a short file means for it.
class TextReader {
public:
    explicit TextReader(std::string bytes);

    // nullopt when the run is not an optionally signed decimal that fits in
    // 32 bits (the reader is then left after the bad line), or when the data
    // end before a number.
    std::optional<std::int32_t> readNumber();
    // The rest of the line, converted to UTF-8; nullopt when no line is left.
    std::optional<std::string> readString();

    // 1-based line on which the last value was read, or where it was looked
    // for when there was none.
    int lastLine() const { return lastLine_; }
    // The last read found the end of the data instead of a value.
    bool ended() const { return ended_; }

private:
    void endLine();
    void skipRestOfLine();

    std::string bytes_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int lastLine_ = 0;
    bool ended_ = false;
};

// Where reading a file's values stopped, and why.
struct ReadStop {
    int line = 0;        // the first line that could not be read; 0 when all were
    bool ended = false;  // the data ended before it; otherwise it is no number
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
    int code = 0;         // the errno behind it
};

// Whole-file read; nullopt (and err filled) when it cannot be opened or read,
// or is no plain file (a folder of that name, say). Every failure also goes to
// standard error in one line, with the system's own words.
std::optional<std::string> readWholeFile(const std::filesystem::path& p, FileError* err);

// Writes through a temporary file in the same folder, flushed to disk and
// renamed over the old one, so a crash never leaves half a file behind. A
// link is written through: the file it names is replaced, in its own folder,
// keeping its permissions. A read-only file is refused, not replaced.
bool writeFileAtomically(const std::filesystem::path& p, const std::string& bytes,
                         FileError* err);

// The same for a file that must not exist yet: nothing that is there is
// replaced (err->code EEXIST then).
bool writeNewFileAtomically(const std::filesystem::path& p, const std::string& bytes, FileError* err);

// Removes a file and makes the removal reach the disk. True when the file
// is gone (or was never there).
bool removeFileDurably(const std::filesystem::path& p, FileError* err);

// What an errno means, in the game's words ("ディスクの空きがありません").
std::string fileErrorCause(int e, bool writing);

// A path's file name for messages ("dat/my.dat" style, relative to root).
std::string displayName(const std::filesystem::path& p);

}  // namespace kolmar
