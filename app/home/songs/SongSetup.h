#pragma once
// The songs tab's registrations: its row template.

namespace SongSetup {

void Register();

}  // namespace SongSetup
