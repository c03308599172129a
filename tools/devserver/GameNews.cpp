// The news: the served articles, listed and read by visitors and by signed-in users (who have them marked read).

#include "tools/devserver/GameInternal.h"

#include <algorithm>

namespace DevServer {

// Articles are held once for all users in _articles, while each user keeps only the ids already
// read, in ReadNews. Listing joins the two into rows without the body text; reading returns the
// full article and, for a signed-in user, records its id. Both the list and the read marks are
// accessed under _mutex.
std::vector<Article> GameState::DefaultArticles() {
    Article welcome;
    welcome.Id = 1;
    welcome.Category = 2;
    welcome.Title = "Welcome";
    welcome.StartAt = Sys::DateTime(2024, 4, 1, 12, 0, 0);
    welcome.Body = "Body of Welcome";
    Article maintenance;
    maintenance.Id = 2;
    maintenance.Category = 1;
    maintenance.Title = "Maintenance notice";
    maintenance.StartAt = Sys::DateTime(2024, 4, 2, 9, 30, 0);
    maintenance.Body = "Body of Maintenance notice";
    return {welcome, maintenance};
}

// Returns a copy, so the caller can go through it after the lock is released while SetArticles
// replaces the list.
std::vector<Article> GameState::Articles() const {
    std::lock_guard lock(_mutex);
    return _articles;
}

// Replaces the whole list but leaves the users' ReadNews alone: a new article that reuses an id
// counts as read for whoever read the old one.
void GameState::SetArticles(std::vector<Article> articles) {
    std::lock_guard lock(_mutex);
    _articles = std::move(articles);
}

M::NewsObject GameState::NewsRow(const Article& article, bool read) {
    M::NewsObject row;
    row.Id = article.Id;
    row.Category = article.Category;
    row.Title = article.Title;
    row.StartAt = article.StartAt;
    row.ReadStatus = read ? 1 : 0;
    row.IsForceDisplay = article.IsForceDisplay ? 1 : 0;
    return row;
}

// Takes no lock itself; the caller must hold _mutex, as NewsList does. With a null user every row
// is marked unread.
std::shared_ptr<std::vector<std::shared_ptr<M::NewsObject>>> GameState::NewsRows(const GameUser* user) const {
    auto rows = std::make_shared<std::vector<std::shared_ptr<M::NewsObject>>>();
    for (const Article& article : _articles) {
        const bool read = user && std::find(user->ReadNews.begin(), user->ReadNews.end(), article.Id) != user->ReadNews.end();
        rows->push_back(Share(NewsRow(article, read)));
    }
    return rows;
}

Answer GameState::NewsList(const Request&) {
    std::lock_guard lock(_mutex);
    M::GetNewsLogoutResponse answer;
    answer.NewsList = NewsRows(nullptr);
    return Answer::Ok(Write(answer));
}

// The caller decides by signedIn whether a user is required. For a visitor no user is looked up
// and no read mark is stored.
Answer GameState::ReadNews(const Request& request, bool signedIn) {
    const auto body = Read<M::ReadNewsRequest>(request);
    std::lock_guard lock(_mutex);
    GameUser* user = signedIn ? UserOf(request) : nullptr;
    if (signedIn && !user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    // The id is optional in the request and must be tested before it is dereferenced below.
    if (!body.NewsId) return Bad("unknown article");
    const std::int32_t id = *body.NewsId;
    const auto article = std::find_if(_articles.begin(), _articles.end(), [id](const Article& a) { return a.Id == id; });
    if (article == _articles.end()) return Bad("unknown article");
    // Reached only for an existing article, so unknown ids are not recorded here. Reading the same
    // article again adds no second entry.
    if (user && std::find(user->ReadNews.begin(), user->ReadNews.end(), id) == user->ReadNews.end())
        user->ReadNews.push_back(id);
    M::ReadNewsResponse answer;
    answer.News = std::make_shared<M::News>();
    answer.News->Id = article->Id;
    answer.News->Category = article->Category;
    answer.News->Title = article->Title;
    answer.News->Body = article->Body;
    answer.News->StartAt = article->StartAt;
    answer.News->IsForceDisplay = article->IsForceDisplay ? 1 : 0;
    return Answer::Ok(Write(answer));
}

}  // namespace DevServer
