/*
 * Encodes an RGBA picture to PNG in memory first and opens the target only afterwards, so a
 * picture that cannot be encoded leaves an existing file untouched.
 */
#include "png_file.h"

#include <stb/stb_image_write.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace eng {

namespace {
// Appends, so the PNG comes out whole however many chunks the encoder delivers.
void Collect(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

bool WritePngFile(const std::string& path, int w, int h, const unsigned char* rgba, std::string& error) {
    std::vector<unsigned char> png;
    if (w <= 0 || h <= 0 || !rgba || !stbi_write_png_to_func(Collect, &png, w, h, 4, rgba, w * 4) || png.empty()) {
        error = "the picture could not be encoded";
        return false;
    }
    // Only a regular file of ours is removed after a failed write (never a
    // device or anything else the path may name).
    struct stat st {};
    // Has to be asked before fopen, because "wb" creates a missing file and the path would then
    // exist in either case.
    const bool existed = stat(path.c_str(), &st) == 0;
    const bool removable = !existed || S_ISREG(st.st_mode);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    int saved = written ? 0 : errno;
    // Bytes may still sit in the stdio buffer after fwrite, so a full disk can show up first here
    // or in fclose. The first error is the one reported.
    if (std::fflush(f) != 0 && !saved) saved = errno ? errno : EIO;
    if (std::fclose(f) != 0 && !saved) saved = errno ? errno : EIO;
    if (!written && !saved) saved = EIO;
    if (saved) {
        error = std::strerror(saved);
        if (removable) std::remove(path.c_str());
        return false;
    }
    return true;
}

}  // namespace eng
