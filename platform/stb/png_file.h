// Saving a picture as a PNG file, with every write and the close checked:
// a full disk or a bad path is an error with a message, never a "saved".
#pragma once

#include <string>

namespace eng {

// `rgba` holds `w` x `h` pixels of 4 bytes, rows from the top. On failure
// returns false, fills `error` and leaves no partial file behind.
bool WritePngFile(const std::string& path, int w, int h, const unsigned char* rgba, std::string& error);

}  // namespace eng
