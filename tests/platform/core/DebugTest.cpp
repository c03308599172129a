/*
 * Checks that log calls reach the installed handler with their level, and that exceptions keep
 * their own type name when handled through a base class. The capture works by scope: it replaces
 * the handler while it lives and puts the old one back.
 */
#include "platform/core/Debug.h"

#include <gtest/gtest.h>

#include "platform/core/Exception.h"

using namespace Sys;

TEST(DebugTest, CaptureKeepsLinesWithTheirLevelAndRestoresThePreviousHandler) {
    auto before = Debug::GetLogHandler();
    {
        ScopedLogCapture capture;
        Debug::Log("<color=green>EntryPoint開始</color>");
        Debug::LogWarning("careful");
        Debug::LogError("broken");
        Debug::LogException(FileNotFoundException("no such file"));
        EXPECT_TRUE(capture->Contains(LogType::Log, "<color=green>EntryPoint開始</color>"));
        EXPECT_EQ(capture->Count(LogType::Warning), 1);
        EXPECT_EQ(capture->Count(LogType::Error), 1);
        // The logged text is the type name, a colon and the message.
        EXPECT_TRUE(capture->Contains(LogType::Exception, "FileNotFoundException: no such file"));
    }
    EXPECT_EQ(Debug::GetLogHandler(), before);
}

TEST(DebugTest, ExceptionKindsKeepTheirNamesThroughBaseReferences) {
    try {
        throw DirectoryNotFoundException("gone");
    } catch (const IOException& e) {
        EXPECT_STREQ(e.TypeName(), "DirectoryNotFoundException");
        EXPECT_EQ(e.Message(), "gone");
    }
    // A standard exception gets this general name, not that of its own class.
    EXPECT_STREQ(TypeNameOf(std::runtime_error("x")), "std::exception");
}
