#include "text_file.h"

#include "cp932.h"

#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kolmar {

TextReader::TextReader(std::string bytes) : bytes_(std::move(bytes)) {}

static bool isBlankOrControl(unsigned char c) { return c <= 0x20 || c == 0x7F; }

// Past the line end at pos_, if any: the end of the data ends a line too.
void TextReader::endLine() {
    if (pos_ < bytes_.size() && bytes_[pos_] == '\r') {
        ++pos_;
        if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
    } else if (pos_ < bytes_.size() && bytes_[pos_] == '\n') {
        ++pos_;
    }
    ++line_;
}

void TextReader::skipRestOfLine() {
    while (pos_ < bytes_.size() && bytes_[pos_] != '\r' && bytes_[pos_] != '\n') ++pos_;
    endLine();
}

std::optional<std::int32_t> TextReader::readNumber() {
    const int from = line_;
    ended_ = false;
    while (pos_ < bytes_.size() && isBlankOrControl(static_cast<unsigned char>(bytes_[pos_]))) {
        char c = bytes_[pos_];
        if (c == '\r' || c == '\n') {
            endLine();
        } else {
            ++pos_;
        }
    }
    if (pos_ >= bytes_.size()) {
        lastLine_ = from;
        ended_ = true;
        return std::nullopt;
    }
    lastLine_ = line_;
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

std::optional<std::string> TextReader::readString() {
    lastLine_ = line_;
    ended_ = pos_ >= bytes_.size();
    if (ended_) return std::nullopt;
    std::size_t start = pos_;
    while (pos_ < bytes_.size() && bytes_[pos_] != '\r' && bytes_[pos_] != '\n') ++pos_;
    std::string raw = bytes_.substr(start, pos_ - start);
    endLine();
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

namespace {

// What an errno means, in the game's words. `failing` is the path the call
// was made on, `file` the one the player knows (they differ for the
// temporary file of a write).
std::string errorCause(int e, const std::filesystem::path& file, const std::filesystem::path& failing,
                       bool writing) {
    switch (e) {
        case ENOENT: return writing ? "保存先のフォルダがありません" : "ファイルがありません";
        case ENOSPC: return "ディスクの空きがありません";
        case EDQUOT: return "ディスクの使用量の上限に達しています";
        case EROFS: return "読み取り専用のドライブです";
        case EISDIR:
            if (failing == file) return "ファイルではなくフォルダです";
            return displayName(failing) + " がフォルダになっています";
        case EACCES:
        case EPERM: return "アクセスが許可されていません";
        case ENOTDIR: return "途中にフォルダではなくファイルがあります";
        case EEXIST: return "同じ名前のものがすでにあります";
        case EINVAL:
            if (!writing) return "通常のファイルではありません";
            [[fallthrough]];
        default: return "システムのエラーです";
    }
}

}  // namespace

std::string fileErrorCause(int e, bool writing) { return errorCause(e, {}, {}, writing); }

namespace {

// Fills err with the Japanese message and logs the system's own words.
void report(FileError* err, const char* what, const char* logged, const std::filesystem::path& file,
            const std::filesystem::path& failing, int e, bool writing, const char* cause = nullptr) {
    std::fprintf(stderr, "kolmar: %s %s: %s\n", logged, failing.c_str(), std::strerror(e));
    if (!err) return;
    err->code = e;
    err->message = std::string(what) + ": " + displayName(file) + "（" +
                   (cause ? std::string(cause) : errorCause(e, file, failing, writing)) + "）";
}

void readFailed(FileError* err, const std::filesystem::path& p, int e) {
    report(err, "ファイルを読めません", "cannot read", p, p, e, false);
}

void writeFailed(FileError* err, const std::filesystem::path& p, const std::filesystem::path& failing, int e,
                 const char* cause = nullptr) {
    report(err, "ファイルに書き込めません", "cannot write", p, failing, e, true, cause);
}

}  // namespace

std::optional<std::string> readWholeFile(const std::filesystem::path& p, FileError* err) {
    // Non-blocking, so that a pipe of that name cannot hang the start; it is
    // refused below with anything else that is no plain file.
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        readFailed(err, p, errno);
        return std::nullopt;
    }
    struct stat st {};
    int e = 0;
    if (::fstat(fd, &st) != 0) {
        e = errno;
    } else if (S_ISDIR(st.st_mode)) {
        e = EISDIR;
    } else if (!S_ISREG(st.st_mode)) {
        e = EINVAL;  // a pipe or a device
    }
    std::string bytes;
    if (e == 0) {
        bytes.reserve(static_cast<std::size_t>(std::min<off_t>(st.st_size, 1 << 20)));
        char buf[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n == 0) break;
            if (n < 0) {
                if (errno == EINTR) continue;
                e = errno;
                break;
            }
            bytes.append(buf, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    if (e != 0) {
        readFailed(err, p, e);
        return std::nullopt;
    }
    return bytes;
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

namespace {

// Writes bytes to p's temporary file and makes them reach the disk; the
// temporary file's name, or nothing (err filled) when that failed.
// file is the name the player knows (for messages); the temporary file
// goes beside p and gets `mode` when there is one to keep.
std::optional<std::filesystem::path> writeTemporary(const std::filesystem::path& file, const std::filesystem::path& p,
                                                    const std::string& bytes, FileError* err, mode_t mode = 0) {
    std::filesystem::path tmp = p;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        writeFailed(err, file, tmp, errno);
        return std::nullopt;
    }
    if (mode != 0) ::fchmod(fd, mode);
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            int e = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            writeFailed(err, file, tmp, e);
            return std::nullopt;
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
        writeFailed(err, file, tmp, e);
        return std::nullopt;
    }
    return tmp;
}

}  // namespace

namespace {

// The file a write of p lands in: p itself, or the file p links to, so that
// a save linked into a synced folder stays a link and the folder follows.
std::filesystem::path writeTarget(const std::filesystem::path& p) {
    namespace fs = std::filesystem;
    fs::path at = p;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(at, ec))) return at;
        const fs::path to = fs::read_symlink(at, ec);
        if (ec) return at;
        at = to.is_absolute() ? to : at.parent_path() / to;
    }
    return at;
}

}  // namespace

bool writeFileAtomically(const std::filesystem::path& p, const std::string& bytes,
                         FileError* err) {
    const std::filesystem::path target = writeTarget(p);
    mode_t mode = 0;
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        // A file the player made read-only is theirs to keep: the rename
        // would replace it all the same, so it is refused here. No write bit
        // at all counts too, as root may write anything.
        if ((st.st_mode & 0222) == 0 || (::access(target.c_str(), W_OK) != 0 && errno == EACCES)) {
            writeFailed(err, p, target, EACCES, "読み取り専用のファイルです");
            return false;
        }
        mode = st.st_mode & 07777;
    }
    const auto tmp = writeTemporary(p, target, bytes, err, mode);
    if (!tmp) return false;
    if (::rename(tmp->c_str(), target.c_str()) != 0) {
        const int e = errno;
        ::unlink(tmp->c_str());
        writeFailed(err, p, p, e);
        return false;
    }
    // The rename itself must reach the disk too.
    syncFolderOf(target);
    return true;
}

bool writeNewFileAtomically(const std::filesystem::path& p, const std::string& bytes, FileError* err) {
    const auto tmp = writeTemporary(p, p, bytes, err);
    if (!tmp) return false;
#ifdef RENAME_NOREPLACE
    int r = ::renameat2(AT_FDCWD, tmp->c_str(), AT_FDCWD, p.c_str(), RENAME_NOREPLACE);
    // A file system that cannot rename so still links.
    if (r != 0 && (errno == EINVAL || errno == ENOSYS)) r = ::link(tmp->c_str(), p.c_str());
#else
    const int r = ::link(tmp->c_str(), p.c_str());
#endif
    const int e = r == 0 ? 0 : errno;
    ::unlink(tmp->c_str());
    if (e != 0) {
        writeFailed(err, p, p, e);
        return false;
    }
    syncFolderOf(p);
    return true;
}

bool removeFileDurably(const std::filesystem::path& p, FileError* err) {
    if (::unlink(p.c_str()) != 0) {
        if (errno == ENOENT) return true;
        report(err, "ファイルを消せません", "cannot remove", p, p, errno, true);
        return false;
    }
    syncFolderOf(p);
    return true;
}

}  // namespace kolmar
