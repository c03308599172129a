#include "app/common/sound/SoundServices.h"

#include "platform/engine/PlayerPrefs.h"

bool PrefsSoundHashStore::Exists() const { return Engine::PlayerPrefs::HasKey(_key); }
std::string PrefsSoundHashStore::Load() const { return Engine::PlayerPrefs::GetString(_key); }
void PrefsSoundHashStore::Save(const std::string& hash) {
    Engine::PlayerPrefs::SetString(_key, hash);
    Engine::PlayerPrefs::Save();
}
void PrefsSoundHashStore::Delete() {
    Engine::PlayerPrefs::DeleteKey(_key);
    Engine::PlayerPrefs::Save();
}

SoundServices& SoundServices::Current() {
    static SoundServices services;
    return services;
}

void SoundServices::Reset() { Current() = SoundServices(); }
