#include "duel/present/message_reveal.h"

#include "data/cp932.h"

namespace kolmar {

std::string paddedMessage(const std::string& text) {
    return cp932Length(text) % 2 == 1 ? text + " " : text;
}

std::string cp932Prefix(const std::string& cp932, std::size_t k) {
    if (k > cp932.size()) k = cp932.size();
    std::size_t i = 0;
    while (i < k) {
        const auto b = static_cast<unsigned char>(cp932[i]);
        const std::size_t width = isCp932LeadByte(b) && i + 1 < cp932.size() ? 2 : 1;
        if (i + width > k) break;
        i += width;
    }
    return cp932.substr(0, i);
}

std::vector<std::string> revealCaptions(const std::string& old, const std::string& text) {
    const std::string padded = paddedMessage(text);
    const std::string bytes = toCp932(padded);
    const std::string head = old.empty() ? std::string() : old + "\r";
    std::vector<std::string> captions;
    captions.reserve(bytes.size() + 1);
    for (std::size_t k = 0; k < bytes.size(); ++k)
        captions.push_back(head + fromCp932(cp932Prefix(bytes, k)));
    // The last step shows the text as given, even a character that has no
    // CP932 form.
    captions.push_back(head + padded);
    return captions;
}

}  // namespace kolmar
