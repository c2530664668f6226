#include "cp932.h"

#include <iconv.h>

#include <cerrno>

namespace kolmar {
namespace {

// One iconv descriptor per direction and thread; iconv_t is not thread-safe
// and opening one costs far more than a conversion.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts in; on a character that does not convert, appends replacement
    // (or fails when replacement is null) and skips skip bytes of input.
    std::optional<std::string> run(std::string_view in, const char* replacement,
                                   std::size_t skipOnError) {
        std::string out;
        if (cd_ == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        char buf[1024];
        while (srcLeft > 0) {
            char* dst = buf;
            std::size_t dstLeft = sizeof buf;
            std::size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out.append(buf, static_cast<std::size_t>(dst - buf));
            if (r == static_cast<std::size_t>(-1)) {
                if (errno == E2BIG) continue;
                if (!replacement) return std::nullopt;
                out += replacement;
                std::size_t skip = skipOnError;
                if (skipOnError == 0) skip = utf8SequenceLength(*src);
                if (skip > srcLeft) skip = srcLeft;
                src += skip;
                srcLeft -= skip;
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            }
        }
        char* dst = buf;
        std::size_t dstLeft = sizeof buf;
        iconv(cd_, nullptr, nullptr, &dst, &dstLeft);
        out.append(buf, static_cast<std::size_t>(dst - buf));
        return out;
    }

private:
    static std::size_t utf8SequenceLength(char c) {
        auto b = static_cast<unsigned char>(c);
        if (b >= 0xF0) return 4;
        if (b >= 0xE0) return 3;
        if (b >= 0xC0) return 2;
        return 1;
    }
    iconv_t cd_;
};

Converter& toCp932Converter() {
    thread_local Converter c("CP932", "UTF-8");
    return c;
}
Converter& fromCp932Converter() {
    thread_local Converter c("UTF-8", "CP932");
    return c;
}

}  // namespace

std::string toCp932(std::string_view utf8) {
    return toCp932Converter().run(utf8, "?", 0).value_or(std::string());
}

std::string fromCp932(std::string_view cp932) {
    return fromCp932Converter().run(cp932, "\xEF\xBF\xBD", 1).value_or(std::string());
}

std::optional<std::string> toCp932Strict(std::string_view utf8) {
    return toCp932Converter().run(utf8, nullptr, 0);
}

std::optional<std::string> fromCp932Strict(std::string_view cp932) {
    return fromCp932Converter().run(cp932, nullptr, 0);
}

std::size_t cp932Length(std::string_view utf8) {
    bool ascii = true;
    for (char c : utf8) {
        if (static_cast<unsigned char>(c) >= 0x80) { ascii = false; break; }
    }
    if (ascii) return utf8.size();
    return toCp932(utf8).size();
}

}  // namespace kolmar
