#include "text_file.h"

#include "cp932.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace kolmar {

TextReader::TextReader(std::string bytes) : bytes_(std::move(bytes)) {}

static bool isBlankOrControl(unsigned char c) { return c <= 0x20 || c == 0x7F; }

void TextReader::skipLineEnd() {
    if (pos_ < bytes_.size() && bytes_[pos_] == '\r') {
        ++pos_;
        if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
        ++line_;
    } else if (pos_ < bytes_.size() && bytes_[pos_] == '\n') {
        ++pos_;
        ++line_;
    }
}

void TextReader::skipRestOfLine() {
    while (pos_ < bytes_.size() && bytes_[pos_] != '\r' && bytes_[pos_] != '\n') ++pos_;
    skipLineEnd();
}

std::optional<std::int32_t> TextReader::readNumber() {
    while (pos_ < bytes_.size() && isBlankOrControl(static_cast<unsigned char>(bytes_[pos_]))) {
        char c = bytes_[pos_];
        if (c == '\r' || c == '\n') {
            skipLineEnd();
        } else {
            ++pos_;
        }
    }
    lastLine_ = line_;
    if (pos_ >= bytes_.size()) return 0;
    std::size_t start = pos_;
    while (pos_ < bytes_.size() && !isBlankOrControl(static_cast<unsigned char>(bytes_[pos_]))) ++pos_;
    std::string_view run(bytes_.data() + start, pos_ - start);
    skipRestOfLine();

    bool negative = false;
    std::size_t i = 0;
    if (run[0] == '+' || run[0] == '-') {
        negative = run[0] == '-';
        i = 1;
    }
    if (i == run.size()) return std::nullopt;
    std::int64_t value = 0;
    for (; i < run.size(); ++i) {
        char c = run[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > 2147483648LL) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::string TextReader::readString() {
    lastLine_ = line_;
    std::size_t start = pos_;
    while (pos_ < bytes_.size() && bytes_[pos_] != '\r' && bytes_[pos_] != '\n') ++pos_;
    std::string raw = bytes_.substr(start, pos_ - start);
    skipLineEnd();
    return fromCp932(raw);
}

void TextWriter::number(std::int32_t v) {
    bytes_ += std::to_string(v);
    bytes_ += "\r\n";
}

void TextWriter::line(const std::string& utf8) {
    bytes_ += toCp932(utf8);
    bytes_ += "\r\n";
}

std::string displayName(const std::filesystem::path& p) {
    std::filesystem::path parent = p.parent_path().filename();
    if (parent == "dat" || parent == "cg") return (parent / p.filename()).string();
    return p.filename().string();
}

std::optional<std::string> readWholeFile(const std::filesystem::path& p, FileError* err) {
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        if (err) err->message = "ファイルが開けません: " + displayName(p);
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        if (err) err->message = "ファイルが読めません: " + displayName(p);
        return std::nullopt;
    }
    return ss.str();
}

static std::string systemError(const char* what, const std::filesystem::path& p, int e) {
    return std::string(what) + ": " + displayName(p) + " (" + std::strerror(e) + ")";
}

static void syncFolderOf(const std::filesystem::path& p) {
    std::filesystem::path dir = p.parent_path();
    if (dir.empty()) dir = ".";
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

bool writeFileAtomically(const std::filesystem::path& p, const std::string& bytes,
                         FileError* err) {
    std::filesystem::path tmp = p;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (err) err->message = systemError("ファイルに書き込めません", p, errno);
        return false;
    }
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            int e = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            if (err) err->message = systemError("ファイルに書き込めません", p, e);
            return false;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    bool synced = ::fsync(fd) == 0;
    int e = errno;
    if (::close(fd) != 0 && synced) {
        synced = false;
        e = errno;
    }
    if (!synced) {
        ::unlink(tmp.c_str());
        if (err) err->message = systemError("ファイルに書き込めません", p, e);
        return false;
    }
    if (::rename(tmp.c_str(), p.c_str()) != 0) {
        e = errno;
        ::unlink(tmp.c_str());
        if (err) err->message = systemError("ファイルに書き込めません", p, e);
        return false;
    }
    // The rename itself must reach the disk too.
    syncFolderOf(p);
    return true;
}

bool removeFileDurably(const std::filesystem::path& p, FileError* err) {
    if (::unlink(p.c_str()) != 0) {
        if (errno == ENOENT) return true;
        if (err) err->message = systemError("ファイルを消せません", p, errno);
        return false;
    }
    syncFolderOf(p);
    return true;
}

}  // namespace kolmar
