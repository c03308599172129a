/*
 * Registers SongItem::Build as the builder for the row's template path.
 */
#include "app/home/songs/SongSetup.h"

#include "app/home/songs/SongItem.h"
#include "platform/engine/Resources.h"

void SongSetup::Register() { Engine::Resources::RegisterTemplate(SongItem::TemplatePath, SongItem::Build); }
