// Turns the UTF-8, LF-ended data sources kept in the repository into the
// CP932, CRLF-ended files the game reads.
#include "data/cp932.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: kolmar-datconv <utf8-source> <cp932-output>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 1;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    std::string out;
    std::size_t start = 0;
    int lineNo = 1;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto converted = kolmar::toCp932Strict(line);
        if (!converted) {
            std::cerr << argv[1] << ":" << lineNo << ": no CP932 form for this line\n";
            return 1;
        }
        out += *converted;
        out += "\r\n";
        start = end + 1;
        ++lineNo;
    }
    std::ofstream o(argv[2], std::ios::binary);
    o << out;
    if (!o) {
        std::cerr << "cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
