// The news dialog on the title and the home scene against the local game server: tabs and rows, reuse of rows,
// reads and their marks, the forced chain at the title's start, failures, and the call queue's "open the notices".

#include <gtest/gtest.h>

#include "app/api/GachaAPI.h"
#include "app/api/LoginAPI.h"
#include "platform/core/Exception.h"
#include "tests/app/news/NewsFixture.h"

namespace {

using namespace NewsTest;
using Scene = SceneConst::Scene;
using Rows_t = std::vector<std::pair<std::string, std::string>>;

// Drives the news dialog the way a player would and compares what it shows with what the server
// was asked. A test gives the server its articles, enters a scene, opens the dialog through the
// presenter and then taps tabs, rows and the close button. On the title the list comes from a
// fetch at each opening, on the home scene from the login, so there the articles have to be set
// before signing in. Entering a scene replaces the presenter, so the view is fetched again
// afterwards. An injected failure holds its call until the error dialog has been pressed.
class NoticeDialogTest : public NewsFixture {};

TEST_F(NoticeDialogTest, TabsFilterByCategoryInServerOrderAndAnEmptyTabSaysSo) {
    // The start times run May 3, May 1, December 31, neither ascending nor descending, so a list
    // sorted by date could not pass for server order. Two articles have no start time and must
    // show an empty time text.
    _game->SetArticles({Article(21, 1, "Update A", Sys::DateTime(2024, 5, 3, 23, 59, 0)),
                        Article(22, 2, "Event A"),
                        Article(23, 1, "Update B", Sys::DateTime(2024, 5, 1, 10, 5, 0)),
                        Article(24, 2, "Event B", Sys::DateTime(2024, 12, 31, 0, 0, 0))});
    SignIn();  // the login brings the home scene's list
    Enter(Scene::Home);
    Presenter()->OpenDialog();
    Step();
    auto view = View();
    ASSERT_TRUE(view->IsOpen()) << "the home scene opens at once";
    EXPECT_FALSE(view->IsBodyShown());
    EXPECT_TRUE(NewsCalls().empty()) << "with the list of the login";

    // Times are shown to the minute with padded months and days: May 3 23:59:00 becomes
    // "2024/05/03 23:59". The tab cases below pick their rows out of this list by index.
    const Rows_t all = {{"Update A", "2024/05/03 23:59"}, {"Event A", ""}, {"Update B", "2024/05/01 10:05"},
                        {"Event B", "2024/12/31 00:00"}};
    EXPECT_EQ(Rows(), all);
    EXPECT_FALSE(view->_noContentsText->GetGameObject().ActiveSelf());

    struct Case {
        Engine::Ref<ToggleButton> tab;
        NewsTabType type;
        Rows_t rows;
    };
    // Categories 1, 2 and 3 belong to the update, event and bug tabs. No article has category 3,
    // which makes the bug tab the empty one. The tab for everything is tapped last, so it is the
    // tab in force when the dialog is closed and opened again below.
    const Case cases[] = {
        {view->_buttonTabUpdate, NewsTabType::Updates, {all[0], all[2]}},
        {view->_buttonTabEvent, NewsTabType::Events, {all[1], all[3]}},
        {view->_buttonTabBug, NewsTabType::Bugs, {}},
        {view->_buttonTabAll, NewsTabType::All, all},
    };
    const std::pair<Engine::Ref<ToggleButton>, NewsTabType> tabs[] = {{view->_buttonTabAll, NewsTabType::All},
                                                                      {view->_buttonTabEvent, NewsTabType::Events},
                                                                      {view->_buttonTabUpdate, NewsTabType::Updates},
                                                                      {view->_buttonTabBug, NewsTabType::Bugs}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Tap(*c.tab);
        EXPECT_EQ(Presenter()->_model->TabType(), c.type);
        EXPECT_EQ(Rows(), c.rows);
        EXPECT_EQ(view->_noContentsText->GetGameObject().ActiveSelf(), c.rows.empty());
        if (c.rows.empty()) {
            EXPECT_EQ(view->_noContentsText->GetText(), "お知らせはありません");
        }
        // Looks at the four tabs after each tap, not just the tapped one, so a tab that stays lit
        // after losing the selection is caught.
        for (const auto& [tab, type] : tabs)
            EXPECT_EQ(tab->TextMaterial(), type == c.type ? "notice_tab_on" : "notice_tab_off");
    }

    // Kept on purpose: the home list is the one built at the scene's start or the last tab click. A later login's
    // list shows once a tab is clicked; re-opening keeps the tab last chosen.
    _game->SetArticles({Article(31, 3, "Bug fixed")});
    // This login replaces the stored list with the single bug article while the dialog still holds
    // the rows of the earlier one; the next opening must therefore still show the four old rows.
    LoginAPI login;
    ASSERT_TRUE(Await(login.TitleLogin()).first);
    Tap(*view->_btnClose);
    EXPECT_FALSE(view->IsOpen());
    Presenter()->OpenDialog();
    Step();
    EXPECT_EQ(Rows(), all);
    // The tap filters the list now stored: article 31 has category 3, so the tab that was empty
    // before has a row.
    Tap(*view->_buttonTabBug);
    EXPECT_EQ(Rows(), (Rows_t{{"Bug fixed", ""}}));
    Tap(*view->_btnClose);
    Presenter()->OpenDialog();
    Step();
    EXPECT_EQ(Presenter()->_model->TabType(), NewsTabType::Bugs);
    EXPECT_EQ(Rows(), (Rows_t{{"Bug fixed", ""}}));
}

// The row count goes 5, 20, 3, 0 through one view: five rows are made, fifteen added, then
// seventeen and finally twenty hidden. The pool of rows grows to the largest list so far and does
// not shrink.
TEST_F(NoticeDialogTest, RowsAreMadeOnDemandAndReused) {
    Enter(Scene::Title);
    auto view = View();
    std::vector<Engine::Ref<NoticeDialogItem>> firstRows;
    for (const int count : {5, 20, 3, 0}) {
        SCOPED_TRACE(count);
        std::vector<DevServer::Article> articles;
        for (int i = 1; i <= count; ++i) articles.push_back(Article(i, 1, "News " + std::to_string(i)));
        _game->SetArticles(articles);
        // Every opening on the title fetches the list afresh.
        Presenter()->OpenDialog();
        ASSERT_TRUE(RunUntil([&] { return view->IsOpen(); }));
        Rows_t expected;
        for (int i = 1; i <= count; ++i) expected.emplace_back("News " + std::to_string(i), "");
        EXPECT_EQ(Rows(), expected);
        EXPECT_EQ(view->Items().size(), count == 5 ? 5u : 20u) << "rows are made only when more are needed";
        if (count == 5) firstRows = view->Items();
        // Compares the row objects themselves, not their texts. The first round compares the five
        // rows with themselves; the later rounds show that the same five still stand at the front.
        for (std::size_t i = 0; i < firstRows.size(); ++i) EXPECT_EQ(view->Items()[i], firstRows[i]) << "reused";
        EXPECT_EQ(view->_noContentsText->GetGameObject().ActiveSelf(), count == 0);
        if (count == 20) {
            EXPECT_EQ(view->_scrollRect->VerticalNormalizedPosition(), 1) << "the list starts at its top";
        }
        Tap(*view->_btnClose);
        EXPECT_FALSE(view->IsOpen());
    }
    // Four openings, four fetches. No row was tapped, so no read call may appear among them.
    EXPECT_EQ(NewsCalls(), std::vector<std::string>(4, "/news/get_news_logout"));
}

// Runs the same read in both scenes. On the title it goes to the logged-out call and leaves the
// read status at 0; on the home scene it sets the status to 1 and signals the change once.
TEST_F(NoticeDialogTest, AHomeReadMarksTheRowAndNotifiesATitleReadDoesNot) {
    struct Case {
        Scene scene;
        const char* call;
        std::int32_t readStatus;
        int notifications;
    };
    for (const Case c : {Case{Scene::Title, "/news/read_news_logout 42", 0, 0}, Case{Scene::Home, "/news/read_news 42", 1, 1}}) {
        SCOPED_TRACE(SceneConst::Name(c.scene));
        _game->SetArticles({Article(41, 1, "First"), Article(42, 2, "Second")});
        // Signs in for the title round too, so that the store holds both articles: ReadStatus
        // gives -1 for an id it does not find, and the expected 0 has to mean "there and unread".
        SignIn();
        Enter(c.scene);
        auto view = View();
        Presenter()->OpenDialog();
        ASSERT_TRUE(RunUntil([&] { return view->IsOpen(); }));
        int notified = 0;
        // Subscribed after the dialog has opened and reset straight away, so the count covers the
        // read alone and not the loading of the list.
        Rx::Subscription updates = Store().OnUpdateNewsObjects().Subscribe([&] { ++notified; });
        notified = 0;  // the stream replays its past signals to a new subscriber
        const auto before = NewsCalls().size();

        Tap(*view->Items()[1]->_btn);
        ASSERT_TRUE(RunUntil([&] { return view->IsBodyShown(); }));
        EXPECT_EQ(view->_txtBody->GetText(), "Body 42");
        EXPECT_EQ(NewsCallsSince(before),
                  std::vector<std::string>{c.call});
        EXPECT_EQ(ReadStatus(42), c.readStatus);
        EXPECT_EQ(ReadStatus(41), 0);
        EXPECT_EQ(notified, c.notifications);
        // The callback refers to this round's counter, so the subscription ends before the counter
        // goes out of scope.
        updates.Dispose();

        // A tab returns to the list page.
        Tap(*view->_buttonTabAll);
        EXPECT_FALSE(view->IsBodyShown());
        EXPECT_EQ(Rows().size(), 2u);
        Tap(*view->_btnClose);
        Settle();
    }
}

TEST_F(NoticeDialogTest, TheForcedChainShowsEachForcedArticleOnceInListOrder) {
    struct Case {
        const char* what;
        std::vector<DevServer::Article> articles;
        // The fault hits the read of the first forced article. That read still reaches the server
        // and is listed in `reads`, but its body is missing from `bodies`.
        bool failFirstRead;
        std::vector<std::string> bodies;  // shown one after another, each closed by the player
        std::vector<std::string> reads;
    };
    const auto at = Sys::DateTime(2024, 6, 1, 8, 0, 0);
    const Case cases[] = {
        {"forced 5 and 9 around an ordinary row",
         {Article(5, 1, "Five", at, true), Article(7, 2, "Seven", at), Article(9, 3, "Nine", std::nullopt, true)},
         false,
         {"Body 5", "Body 9"},
         {"/news/read_news_logout 5", "/news/read_news_logout 9"}},
        {"an id named twice ends the chain where it comes again",
         {Article(5, 1, "Five", at, true), Article(9, 1, "Nine", at, true), Article(5, 1, "Five again", at, true)},
         false,
         {"Body 5", "Body 9"},
         {"/news/read_news_logout 5", "/news/read_news_logout 9"}},
        {"a failed read goes on to the next forced article",
         {Article(5, 1, "Five", at, true), Article(9, 1, "Nine", at, true)},
         true,
         {"Body 9"},
         {"/news/read_news_logout 5", "/news/read_news_logout 9"}},
    };
    Enter(Scene::Title);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        _game->SetArticles(c.articles);
        auto presenter = Presenter();
        auto view = View();
        // Fetches the list the chain works on, so it has to come before the chain is opened. The
        // calls are counted after it, which keeps this fetch out of the expected reads.
        ASSERT_TRUE(Await(presenter->IsForceDisplayNotice()));
        const auto before = NewsCalls().size();
        // Armed after the check above; a fault set earlier would be used up by the list call
        // instead of the read of article 5.
        if (c.failFirstRead) FailNextCall(1200);
        // Not awaited here: with a failing first read the task cannot go on until the loop below
        // has pressed the error dialog.
        auto first = presenter->OpenDialogForceDisplayNotice();

        std::vector<std::string> bodies;
        // One presenter serves the three cases, so the completion flag the previous case left true
        // must be false again by now, or the loop would be skipped. The limit of 8 rounds, more
        // than a case needs, turns a chain that repeats itself into a wrong list of bodies instead
        // of an endless loop.
        for (int round = 0; round < 8 && !presenter->IsCompleteForceDisplayNotice(); ++round) {
            ASSERT_TRUE(RunUntil([&] { return view->IsOpen() || presenter->IsCompleteForceDisplayNotice() || ErrorDialog(); }));
            if (ErrorDialog()) {
                EXPECT_TRUE(c.failFirstRead);
                ASSERT_TRUE(DialogTestHelper::Press<ErrorDialogView>(Orvane::DialogButtonType::Decision));
                // Waits until the dialog is gone; otherwise the next round would find the same one
                // and press it again.
                ASSERT_TRUE(RunUntil([] { return !ErrorDialog(); }));
                continue;
            }
            if (!view->IsOpen()) break;
            EXPECT_TRUE(first.IsCompleted()) << "the chain's task ends once its first article is on screen";
            EXPECT_TRUE(view->IsBodyShown()) << "each forced article opens on its body";
            bodies.push_back(view->_txtBody->GetText());
            // Closing the article is what moves the chain on to the next forced one, or completes
            // it after the last.
            Tap(*view->_btnClose);
        }
        Settle();
        EXPECT_TRUE(presenter->IsCompleteForceDisplayNotice());
        EXPECT_FALSE(view->IsOpen());
        EXPECT_EQ(bodies, c.bodies);
        EXPECT_EQ(NewsCallsSince(before), c.reads);
    }

    // The next forced id after a row that is not forced, or an unknown id, is none; so is the first of no list.
    auto model = Presenter()->_model;
    _game->SetArticles({Article(5, 1, "Five", std::nullopt, true), Article(7, 1, "Seven"), Article(9, 1, "Nine", std::nullopt, true)});
    EXPECT_TRUE(Await(Presenter()->IsForceDisplayNotice()));
    EXPECT_EQ(model->ForceDisplayNoticeNum(), 2);
    // The ordinary article 7 between them is stepped over: from 5 the next forced id is 9.
    EXPECT_EQ(model->GetNextForceDisplayNoticeNewsId(5), 9);
    EXPECT_EQ(model->GetNextForceDisplayNoticeNewsId(7), -1);
    EXPECT_EQ(model->GetNextForceDisplayNoticeNewsId(42), -1);
    _game->SetArticles({Article(7, 1, "Seven")});
    EXPECT_FALSE(Await(Presenter()->IsForceDisplayNotice()));
    EXPECT_EQ(model->GetFirstForceDisplayNoticeNewsId(), -1);
}

TEST_F(NoticeDialogTest, FailedCallsLeaveTheListAndTheDialogAsTheyWere) {
    _game->SetArticles({Article(51, 1, "One"), Article(52, 1, "Two")});
    Enter(Scene::Title);
    auto view = View();

    // A failed list call on the title opens nothing; the forced check then counts the list already held.
    FailNextCall(1200);
    Presenter()->OpenDialog();
    ASSERT_TRUE(RunUntil([] { return static_cast<bool>(ErrorDialog()); }));
    ASSERT_TRUE(DialogTestHelper::Press<ErrorDialogView>(Orvane::DialogButtonType::Decision));
    Settle();
    EXPECT_FALSE(view->IsOpen());
    FailNextCall(1200);
    // The check stays pending while the error dialog is up, so it is kept and awaited after the
    // press.
    auto check = Presenter()->IsForceDisplayNotice();
    ASSERT_TRUE(RunUntil([] { return static_cast<bool>(ErrorDialog()); }));
    ASSERT_TRUE(DialogTestHelper::Press<ErrorDialogView>(Orvane::DialogButtonType::Decision));
    EXPECT_FALSE(Await(std::move(check))) << "an empty list at the first start";

    // A read that fails after one that succeeded stays on the list instead of showing the earlier body.
    Presenter()->OpenDialog();
    ASSERT_TRUE(RunUntil([&] { return view->IsOpen(); }));
    Tap(*view->Items()[0]->_btn);
    ASSERT_TRUE(RunUntil([&] { return view->IsBodyShown(); }));
    // Back to the list before the failing read, so that a body page seen afterwards could only
    // come from that read.
    Tap(*view->_buttonTabAll);
    FailNextCall(1200);
    Tap(*view->Items()[1]->_btn);
    ASSERT_TRUE(RunUntil([] { return static_cast<bool>(ErrorDialog()); }));
    EXPECT_GT(ErrorDialog()->_canvas->SortingOrder(), NoticeDialogView::SortingOrder) << "the error shows above the news";
    ASSERT_TRUE(DialogTestHelper::Press<ErrorDialogView>(Orvane::DialogButtonType::Decision));
    Settle();
    EXPECT_TRUE(view->IsOpen());
    EXPECT_FALSE(view->IsBodyShown());
    EXPECT_EQ(Presenter()->_model->BodyText(), "Body 51") << "the failed read keeps the body it had";
}

TEST_F(NoticeDialogTest, OpenDialogOutsideTheTitleAndTheHomeSceneRaisesTheError) {
    Enter(Scene::Title);
    // Only the current scene is changed; the title's presenter and dialog stay alive, so the error
    // comes from the scene check and not from a missing dialog.
    for (const Scene scene : {Scene::Logo, Scene::StoryList, Scene::Gacha, Scene::LmrPod}) {
        Pretend(scene);
        try {
            Presenter()->OpenDialog();
            ADD_FAILURE() << "no error in " << SceneConst::Name(scene);
        } catch (const Sys::InvalidOperationException& e) {
            EXPECT_EQ(std::string(e.what()),
                      "想定外のシーン (タイトル、ホーム以外のシーン) で呼び出されました\n scene: " + SceneConst::Name(scene));
        }
        // Two more frames, in case the dialog were opened late in spite of the exception. The
        // empty call list at the end shows that the error comes before a fetch.
        Step(2);
        EXPECT_FALSE(View()->IsOpen());
    }
    EXPECT_TRUE(NewsCalls().empty());
}

TEST_F(NoticeDialogTest, TheCallQueuesOpenTheNoticesOpensTheNewsOfTheScene) {
    struct Case {
        Scene scene;
        std::vector<std::string> newsCalls;  // the title fetches its list first; the home opens what it has
    };
    for (const Case& c : {Case{Scene::Title, {"/news/get_news_logout"}}, Case{Scene::Home, {}}}) {
        SCOPED_TRACE(SceneConst::Name(c.scene));
        _game->SetArticles({Article(61, 1, "Maintenance")});
        SignIn();
        Enter(c.scene);
        const auto before = NewsCalls().size();
        // A call answered with the maintenance code: the error dialog of the scene, whose button opens the news.
        FailNextCall(9000);
        GachaAPI gacha;
        // Kept pending while the error dialog waits for its button; once that is pressed the call
        // ends with false and the news opens.
        auto call = gacha.GetGacha();
        ASSERT_TRUE(RunUntil([] { return static_cast<bool>(ErrorDialog()); }));
        ASSERT_TRUE(DialogTestHelper::Press<ErrorDialogView>(Orvane::DialogButtonType::Decision));
        EXPECT_FALSE(Await(std::move(call)));
        ASSERT_TRUE(RunUntil([] { return View()->IsOpen(); }));
        EXPECT_EQ(Rows(), (Rows_t{{"Maintenance", ""}}));
        EXPECT_EQ(NewsCallsSince(before), c.newsCalls);
        EXPECT_FALSE(ErrorDialog());
        Tap(*View()->_btnClose);
    }
}

}  // namespace
