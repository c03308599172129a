// Songs: the download reports and the user's songs.

#include "tools/devserver/GameInternal.h"

#include <algorithm>

namespace DevServer {

namespace {

M::UserMusic* HeldSong(GameUser& user, std::int32_t musicId) {
    auto it = std::find_if(user.Musics.begin(), user.Musics.end(),
                           [musicId](const M::UserMusic& m) { return m.MusicId == musicId; });
    return it == user.Musics.end() ? nullptr : &*it;
}

Answer SongAnswer(const M::UserMusic& song) {
    M::StartDownloadResponse answer;
    answer.UserMusic = Share(song);
    return Answer::Ok(Write(answer));
}

}  // namespace

Answer GameState::StartDownload(const Request& request) {
    const auto body = Read<M::StartDownloadRequest>(request);
    if (!Tables().Row<MasterData::Songs>(body.MusicId)) return Answer::Error(GameCodes::UnknownEntry, "unknown song");
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    // The devserver's choice: a download start of a listed song the user lacks creates the user's record of it
    // (as a grant would), so a download can be tried with any song of the master table.
    if (!HeldSong(*user, body.MusicId)) Grant(*user, body.MusicId, 1);
    return SongAnswer(*HeldSong(*user, body.MusicId));
}

Answer GameState::EndDownload(const Request& request) {
    const auto body = Read<M::EndDownloadRequest>(request);
    if (!Tables().Row<MasterData::Songs>(body.MusicId)) return Answer::Error(GameCodes::UnknownEntry, "unknown song");
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    // The start made the record; an end without it reports a download that never started.
    const M::UserMusic* song = HeldSong(*user, body.MusicId);
    if (!song) return Answer::Error(GameCodes::UnknownEntry, "no download of that song started");
    return SongAnswer(*song);
}

Answer GameState::UserMusics(const Request& request) {
    std::lock_guard lock(_mutex);
    GameUser* user = UserOf(request);
    if (!user) return Answer::Error(GameCodes::NotSignedIn, "not signed in");
    M::GetUserMusicsResponse answer;
    answer.UserMusics = ShareList(user->Musics);
    return Answer::Ok(Write(answer));
}

}  // namespace DevServer
