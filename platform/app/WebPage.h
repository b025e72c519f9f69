#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lj {

// True for an address the game may hand to a browser: http or https, with a host, and no spaces
// or control characters.
bool IsOpenableWebAddress(std::string_view inAddress);

// Where web pages are opened: the system's browser in a window, a record in headless runs.
class WebBrowser {
public:
    virtual ~WebBrowser() = default;
    // Opens inAddress; anything but an http or https address is refused with a log line.
    // Returns whether the page was handed on.
    bool OpenPage(std::string_view inAddress);

protected:
    virtual bool Launch(const std::string& inAddress) = 0;
};

// Starts the platform's opener directly through SDL, without a shell.
class SystemWebBrowser final : public WebBrowser {
protected:
    bool Launch(const std::string& inAddress) override;
};

// Opens nothing; remembers the addresses (headless runs and tests).
class RecordingWebBrowser final : public WebBrowser {
public:
    const std::vector<std::string>& Opened() const { return m_opened; }

protected:
    bool Launch(const std::string& inAddress) override {
        m_opened.push_back(inAddress);
        return true;
    }

private:
    std::vector<std::string> m_opened;
};

} // namespace lj
