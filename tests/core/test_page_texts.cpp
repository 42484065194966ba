#include "core/PageTexts.h"

#include <gtest/gtest.h>

using namespace corvane;

TEST(PageTexts, SiteIsTheHostWithAPortOfItsOwn)
{
    EXPECT_EQ(siteOfAddress("http://127.0.0.1:8080/form?x=1"), "127.0.0.1:8080");
    EXPECT_EQ(siteOfAddress("HTTPS://WWW.Example.org:443/a"), "www.example.org");
    EXPECT_EQ(siteOfAddress("http://example.org:80"), "example.org");
    EXPECT_EQ(siteOfAddress("https://user:secret@bank.example/"), "bank.example");
    EXPECT_EQ(siteOfAddress("http://[::1]:8000/"), "[::1]:8000");
    EXPECT_EQ(siteOfAddress("http://[::1]/"), "[::1]");
    EXPECT_EQ(siteOfAddress("file:///home/u/page.html"), "");
    EXPECT_EQ(siteOfAddress("about:blank"), "");
    EXPECT_EQ(siteOfAddress(""), "");
}

TEST(PageTexts, TheLeaveQuestionNamesTheSite)
{
    EXPECT_EQ(leavePageQuestion("http://127.0.0.1:9/form"),
              "The page at 127.0.0.1:9 asks you to confirm that you want to leave it: what you typed or "
              "changed there may be lost.\n\nLeave this page?");
    EXPECT_EQ(leavePageLogLine("http://a.example/", false),
              "* Leave page question for URL: [http://a.example/] -- stayed *");
    EXPECT_EQ(leavePageQuestion("file:///tmp/a.html").rfind("This page asks", 0), 0u);
    EXPECT_EQ(fullScreenNotice("https://video.example/v", true),
              "video.example is now full screen. Press Esc or F11 to leave it.");
    EXPECT_EQ(fullScreenNotice("https://video.example/v", false), "Full screen. Press F11 to leave it.");
}

TEST(PageTexts, FullScreenTellsHowToLeaveAndIsLogged)
{
    EXPECT_EQ(fullScreenNotice("https://video.example:8443/watch", true),
              "video.example:8443 is now full screen. Press Esc or F11 to leave it.");
    EXPECT_EQ(fullScreenNotice("file:///tmp/a.html", true), "This page is now full screen. Press Esc or F11 to leave it.");
    EXPECT_EQ(fullScreenNotice("https://video.example/", false), "Full screen. Press F11 to leave it.");
    EXPECT_EQ(fullScreenLogLine("http://a.example/", true, true), "* Full screen requested by URL: [http://a.example/] -- shown *");
    EXPECT_EQ(fullScreenLogLine("http://a.example/", false, true), "* Full screen for URL: [http://a.example/] *");
    EXPECT_EQ(fullScreenLogLine("http://a.example/", true, false), "* Full screen left for URL: [http://a.example/] *");
}
