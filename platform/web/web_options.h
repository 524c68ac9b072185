// The browser version's options, from the page address: "?seed=3&autoplay=1"
// and so on. The same names as the command line where they make sense in a
// page (seed, scene, autoplay, monkey, log), plus "speed": game steps of 1/60 s per
// drawn frame, for quick scripted runs (1, the default, steps with the real
// frame time). Header-only and free of browser code.
#pragma once

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "options.h"

namespace eng::web {

struct WebOptions {
    app::Options app;
    int speed = 0;  // 0: real time
};

inline std::string UrlDecode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out += static_cast<char>(std::strtol(s.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// `query` is location.search, with or without its leading '?'.
inline std::optional<WebOptions> ParseQuery(const std::string& query, std::string& error) {
    WebOptions w;
    std::vector<std::string> args{"reelmatch"};
    std::string q = !query.empty() && query[0] == '?' ? query.substr(1) : query;
    size_t pos = 0;
    while (pos <= q.size()) {
        size_t amp = q.find('&', pos);
        if (amp == std::string::npos) amp = q.size();
        std::string part = q.substr(pos, amp - pos);
        pos = amp + 1;
        if (part.empty()) continue;
        size_t eq = part.find('=');
        std::string key = UrlDecode(part.substr(0, eq));
        std::string value = eq == std::string::npos ? "" : UrlDecode(part.substr(eq + 1));
        bool yes = value.empty() || value == "1" || value == "true" || value == "yes";
        bool no = value == "0" || value == "false" || value == "no";
        if (key == "autoplay" || key == "log") {
            if (!yes && !no) {
                error = key + " is 1 or 0, not '" + value + "'";
                return std::nullopt;
            }
            if (yes) args.push_back("--" + key);
        } else if (key == "seed" || key == "scene" || key == "monkey") {
            args.push_back("--" + key);
            args.push_back(value);
        } else if (key == "speed") {
            char* end = nullptr;
            long n = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end || n < 1 || n > 64) {
                error = "speed is a whole number of steps per frame from 1 to 64, not '" + value + "'";
                return std::nullopt;
            }
            w.speed = static_cast<int>(n);
        } else {
            error = "unknown option '" + key + "' (the page knows seed, scene, autoplay, monkey, log and speed)";
            return std::nullopt;
        }
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    auto parsed = app::Parse(static_cast<int>(argv.size()), argv.data(), error);
    if (!parsed) return std::nullopt;
    w.app = *parsed;
    return w;
}

}  // namespace eng::web
