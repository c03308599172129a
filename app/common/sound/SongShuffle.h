#pragma once
// The shuffle play mode's history, shared by the songs tab and the music player: a list of song ids that only
// grows, one batch at a time, while a player's cursor walks along it.

#include <vector>

class SongShuffle {
public:
    // Appends one batch to history: every song of listed (the downloaded songs, in list order) once, in a
    // uniformly random order drawn from the shared random source (Sys::Random::Shared). When the history is still
    // empty, the batch starts with the current song and the shuffled part leaves it out, so the first batch is
    // the song already playing followed by the others; a later batch holds every listed song, and may begin with
    // the song that ended the one before. With nothing listed, the first batch is the current song alone and a
    // later batch is empty.
    static void AppendBatch(std::vector<int>& history, const std::vector<int>& listed, int currentSongId);
};
