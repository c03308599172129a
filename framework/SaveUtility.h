#pragma once
// The encrypted save store: one file per save key in SavePath() (the persistent-data folder + "/cache/"), named
// EncryptUtility::Encrypt(key), holding the encrypted container (CryptoFileStream) with EncryptPassphrase().
//
// Object saves serialise through SaveCodec<T> (JSON text as the payload) and keep the previous file as
// path + "_bkup". Every save writes a temporary file beside the target (path + "_tmp" + 8 hexadecimal digits; the
// backup copy too) and renames it over the target once it is complete, so a failed save never leaves a partly
// written file and the previous content stays in place. After the rename the folder is flushed too. A load of a
// path first removes the temporary files that saves of it left when they were cut off (a crash between the
// temporary write and the rename). Byte saves make no backup. Loads never consult the backup; a caller may read
// it (LoadWithPath of GetBackupPath), put it back (RestoreBackup) or refresh it from a good file (BackUp).
//
// The asynchronous forms compute the path (and take the pass phrase) at once, run the whole read or write on a
// worker thread and complete on the main loop; a failure faults the task with the same error kind. Nothing is
// locked: the caller leaves the key's file (and a given stream) alone until the task has completed.
//
// Errors: a missing file raises Sys::FileNotFoundException; a damaged or foreign file Sys::CryptographicException
// or the codec's own error (Json::JsonParseException, a Sys::FormatException); file-system failures
// Sys::IOException kinds; DeleteAll on a missing save folder Sys::DirectoryNotFoundException.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/NullableString.h"
#include "platform/core/Stream.h"
#include "platform/json/JsonSerializer.h"
#include "platform/tasks/Awaitables.h"
#include "platform/tasks/Task.h"

namespace Orvane {

// How a record type becomes the payload of its save file and back: by default its JSON through the JSON layer
// and its default resolver (so any type that has a formatter there, such as a model declared with
// JSON_FORMATTER, saves as it is). A specialisation replaces that for one type:
//   template <> struct SaveCodec<MyRecord> {
//       static std::string Write(const MyRecord&);     // JSON text
//       static MyRecord Read(std::string_view json);   // raises a Sys:: kind on bad input
//   };
template <class T>
struct SaveCodec {
    static std::string Write(const T& value) { return Json::Serialize(value); }
    static T Read(std::string_view json) { return Json::Deserialize<T>(json); }
};

class SaveUtility {
public:
    static constexpr std::string_view BackUpSuffix = "_bkup";

    // Persistent-data folder + "/cache/".
    static std::string SavePath();
    // The container pass phrase of every save file; null (the default) means the container's default.
    static const Sys::NullableString& EncryptPassphrase();
    static void SetEncryptPassphrase(Sys::NullableString passPhrase);

    static std::string GetEncryptSavePath(std::string_view key);
    static bool Exists(std::string_view key);
    // Deletes the key's file when there is one; its backup stays.
    static void Delete(std::string_view key);
    // Deletes every file of the save folder but the main files of excludeKeys (backups of those keys go too).
    // Without keys, every file goes.
    static void DeleteAll(const std::optional<std::vector<std::string>>& excludeKeys = std::nullopt);

    // The key's backup file: its file + BackUpSuffix.
    static std::string GetBackupPath(std::string_view key);
    // Puts the backup's bytes in place of the key's file (through a temporary file and a rename, without making
    // a backup of the file it replaces). A missing backup raises Sys::FileNotFoundException.
    static void RestoreBackup(std::string_view key);
    // Puts a copy of the key's file in place of its backup (through a temporary file and a rename): for a record
    // whose file was read and found good, so that its backup is that last good copy. A missing file raises
    // Sys::FileNotFoundException.
    static void BackUp(std::string_view key);

    template <class T>
    static void Save(std::string_view key, const T& data) {
        SaveWithPath(GetEncryptSavePath(key), data);
    }
    // Without a folder part in the path, nothing is written.
    template <class T>
    static void SaveWithPath(const std::string& path, const T& data) {
        SaveObjectWithPath(path, EncryptPassphrase(), [&data] { return SaveCodec<T>::Write(data); });
    }
    template <class T>
    static T Load(std::string_view key) {
        return LoadWithPath<T>(GetEncryptSavePath(key));
    }
    template <class T>
    static T LoadWithPath(const std::string& path) {
        std::string json = LoadObjectPayload(path, EncryptPassphrase());
        return SaveCodec<T>::Read(json);
    }

    // The record is copied into the worker's job; SaveCodec<T>::Write runs on the worker thread.
    template <class T>
    static Tasks::Task<void> SaveAsync(std::string_view key, T data) {
        std::function<void()> work = [path = GetEncryptSavePath(key), passPhrase = EncryptPassphrase(),
                                      data = std::move(data)] {
            SaveObjectWithPath(path, passPhrase, [&data] { return SaveCodec<T>::Write(data); });
        };
        return Tasks::RunOnWorker(std::move(work));
    }

    static void SaveBinary(std::string_view key, std::span<const std::uint8_t> bytes);
    static void SaveBinaryWithPath(const std::string& path, std::span<const std::uint8_t> bytes);
    static std::vector<std::uint8_t> LoadBinary(std::string_view key);
    static std::vector<std::uint8_t> LoadBinaryWithPath(const std::string& path);
    // The whole payload of a container held in a readable stream; the stream is closed afterwards. A null
    // stream raises Sys::FileNotFoundException.
    static std::vector<std::uint8_t> LoadBinary(std::shared_ptr<Sys::Stream> stream);

    static Tasks::Task<void> SaveBinaryAsync(std::string_view key, std::vector<std::uint8_t> bytes);
    static Tasks::Task<std::vector<std::uint8_t>> LoadBinaryAsync(std::string_view key);
    static Tasks::Task<std::vector<std::uint8_t>> LoadBinaryWithPathAsync(std::string path);
    // The stream is read on the worker thread and closed there.
    static Tasks::Task<std::vector<std::uint8_t>> LoadBinaryAsync(std::shared_ptr<Sys::Stream> stream);

private:
    static void SaveObjectWithPath(const std::string& path, const Sys::NullableString& passPhrase,
                                   const std::function<std::string()>& serialise);
    static std::string LoadObjectPayload(const std::string& path, const Sys::NullableString& passPhrase);
    static void SaveBinaryWithPath(const std::string& path, std::span<const std::uint8_t> bytes,
                                   const Sys::NullableString& passPhrase);
    static std::vector<std::uint8_t> LoadBinaryWithPath(const std::string& path, const Sys::NullableString& passPhrase);
    static std::vector<std::uint8_t> LoadBinary(std::shared_ptr<Sys::Stream> stream,
                                                const Sys::NullableString& passPhrase);
};

}  // namespace Orvane
