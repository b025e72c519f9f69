/*
 * Checks a web address before it leaves the game. OpenPage is the one public way in and runs the
 * check first, so a Launch override, whether it starts the system's browser or records, receives
 * only addresses that passed.
 */
#include "WebPage.h"

#include "core/Log.h"

#include <SDL.h>

#include <cctype>

namespace lj {

bool IsOpenableWebAddress(std::string_view inAddress) {
    auto startsWith = [&](std::string_view inPrefix) {
        if (inAddress.size() < inPrefix.size()) return false;
        for (size_t i = 0; i < inPrefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(inAddress[i])) != inPrefix[i]) return false;
        return true;
    };
    size_t hostStart = 0;
    if (startsWith("https://"))
        hostStart = 8;
    else if (startsWith("http://"))
        hostStart = 7;
    else
        return false;
    if (hostStart >= inAddress.size() || inAddress[hostStart] == '/') return false;
    // The cast matters where char is signed: bytes of 0x80 and up would be negative and count as
    // control characters.
    for (char c : inAddress)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return true;
}

bool WebBrowser::OpenPage(std::string_view inAddress) {
    if (!IsOpenableWebAddress(inAddress)) {
        Log::Warning("refused to open \"{}\": only http and https addresses are opened", inAddress);
        return false;
    }
    // A string_view need not end in a null character, which SDL's C interface requires.
    const std::string address(inAddress);
    if (!Launch(address)) return false;
    Log::Info("opened {}", address);
    return true;
}

bool SystemWebBrowser::Launch(const std::string& inAddress) {
    // SDL runs the platform's opener with the address as one argument, never through a shell.
    if (SDL_OpenURL(inAddress.c_str()) != 0) {
        Log::Warning("could not open {}: {}", inAddress, SDL_GetError());
        return false;
    }
    return true;
}

} // namespace lj
