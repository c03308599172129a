// The news: the served articles, read by visitors and by signed-in users (who have them marked read).

#include "tools/devserver/GameInternal.h"

#include <algorithm>

namespace DevServer {

Answer GameState::NewsList(const Request&) {
    M::GetNewsLogoutResponse answer;
    answer.NewsList = std::make_shared<std::vector<std::shared_ptr<M::NewsObject>>>();
    for (const auto& [id, title] : Articles) {
        auto entry = std::make_shared<M::NewsObject>();
        entry->Id = id;
        entry->Title = title;
        answer.NewsList->push_back(entry);
    }
    return Answer::Ok(Write(answer));
}

Answer GameState::ReadNews(const Request& request, bool signedIn) {
    const auto body = Read<M::ReadNewsRequest>(request);
    std::lock_guard lock(_mutex);
    GameUser* user = signedIn ? UserOf(request) : nullptr;
    if (signedIn && !user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    for (const auto& [id, title] : Articles) {
        if (!body.NewsId || *body.NewsId != id) continue;
        if (user && std::find(user->ReadNews.begin(), user->ReadNews.end(), id) == user->ReadNews.end())
            user->ReadNews.push_back(id);
        M::ReadNewsResponse answer;
        answer.News = std::make_shared<M::News>();
        answer.News->Id = id;
        answer.News->Title = title;
        answer.News->Body = "Body of " + title;
        return Answer::Ok(Write(answer));
    }
    return Bad("unknown article");
}

}  // namespace DevServer
