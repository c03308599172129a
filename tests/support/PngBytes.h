#pragma once
// The bytes of a PNG that picture-size readers accept: the signature, an IHDR chunk of the given size, then IEND.

#include <cstdint>
#include <string>

namespace TestSupport {

inline std::string PngHeader(std::uint32_t width, std::uint32_t height) {
    std::string s("\x89PNG\r\n\x1a\n", 8);
    auto be = [&s](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>((v >> shift) & 0xff));
    };
    be(13);
    s += "IHDR";
    be(width);
    be(height);
    s += std::string("\x08\x06\x00\x00\x00", 5);
    be(0);
    be(0);
    s += "IEND";
    be(0);
    return s;
}

}  // namespace TestSupport
