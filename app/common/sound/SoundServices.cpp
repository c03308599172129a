/*
 * Forwards each hash-store call to the save store under the key the object holds, and keeps one
 * process-wide services record, built on first use.
 */
#include "app/common/sound/SoundServices.h"

#include "framework/SaveUtility.h"

bool SaveSoundHashStore::Exists() const { return Orvane::SaveUtility::Exists(_key); }
std::string SaveSoundHashStore::Load() const { return Orvane::SaveUtility::Load<std::string>(_key); }
void SaveSoundHashStore::Save(const std::string& hash) { Orvane::SaveUtility::Save(_key, hash); }
void SaveSoundHashStore::Delete() { Orvane::SaveUtility::Delete(_key); }

SoundServices& SoundServices::Current() {
    static SoundServices services;
    return services;
}

// Assigns defaults over the same object, so references from Current stay valid.
void SoundServices::Reset() { Current() = SoundServices(); }
