/*
 * Gives addresses to a RecordingWebBrowser and checks which ones it opens, and that a refusal
 * opens nothing and is logged.
 */
#include "app/WebPage.h"
#include "core/Log.h"

#include <gtest/gtest.h>

using namespace lj;

TEST(WebPage, OnlyHttpAndHttpsAddressesAreOpened) {
    struct Case {
        const char* address;
        bool opened;
    };
    // The scheme may be in capitals but must come first, a host must follow it, and a space or
    // line break refuses the address.
    const Case cases[] = {
        {"https://example.org/privacy", true},
        {"HTTP://example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--flag", false},
        {"-h https://example.org", false},
        {"", false},
    };
    for (const Case& c : cases) {
        RecordingWebBrowser browser;
        LogCapture capture;
        EXPECT_EQ(browser.OpenPage(c.address), c.opened) << c.address;
        EXPECT_EQ(browser.Opened().size(), c.opened ? 1u : 0u) << c.address;
        if (!c.opened) {
            EXPECT_TRUE(capture.Contains("refused")) << c.address;
        }
    }
}
