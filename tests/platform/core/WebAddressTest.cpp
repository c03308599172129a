/*
 * Checks how WebAddress detects user information in an address, removes it, and prepares the
 * address for a log line. One table feeds the three functions, so they must agree on where the
 * authority ends. ForLog does more than WithoutUserInfo, and the lines after the table cover that.
 */
#include "platform/core/WebAddress.h"

#include <gtest/gtest.h>

#include <string>

using Sys::WebAddress;

// User information is what stands between "scheme://" and the last "@" before the path, the query or the fragment.
TEST(WebAddressTest, UserInformationIsFoundInTheAuthorityOnlyAndLeftOutOfLogLines) {
    struct Case {
        const char* address;
        bool hasUserInfo;
        const char* withoutUserInfo;
    };
    const Case cases[] = {
        {"http://u:p@127.0.0.1:1", true, "http://127.0.0.1:1"},
        {"https://user@example.invalid/api", true, "https://example.invalid/api"},
        {"https://a@b@example.invalid/x?y=@z", true, "https://example.invalid/x?y=@z"},
        {"http://:secret@host", true, "http://host"},
        {"http://host/path@x", false, "http://host/path@x"},
        {"http://host?q=a@b", false, "http://host?q=a@b"},
        {"http://host#a@b", false, "http://host#a@b"},
        {"http://host", false, "http://host"},
        {"mailto:a@b", false, "mailto:a@b"},  // no authority
        {"not an address@all", false, "not an address@all"},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(WebAddress::HasUserInfo(c.address), c.hasUserInfo);
        EXPECT_EQ(WebAddress::WithoutUserInfo(c.address), c.withoutUserInfo);
        EXPECT_EQ(WebAddress::ForLog(c.address), c.withoutUserInfo);
    }
    // Line breaks are written as visible escapes, so an address cannot begin a new log line.
    EXPECT_EQ(WebAddress::ForLog("http://h/\r\nX: y"), "http://h/\\x0d\\x0aX: y");
    // The address has 1024 characters, of which ForLog keeps 300 and adds three dots.
    const std::string longAddress = "https://example.invalid/" + std::string(1000, 'a');
    EXPECT_EQ(WebAddress::ForLog(longAddress), longAddress.substr(0, 300) + "...");
}
