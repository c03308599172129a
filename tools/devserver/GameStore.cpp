#include "tools/devserver/GameStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/core/Debug.h"
#include "platform/core/Exception.h"
#include "tools/devserver/GameInternal.h"

namespace DevServer {

namespace {

class StoreTable final : public Json::TableResolver {
public:
    StoreTable() { Add<GameUserFormatter>().Add<GameSnapshotFormatter>(); }
};

const Json::IJsonFormatterResolver& StoreResolver() {
    static const StoreTable table;
    static const Json::CompositeResolver chain({&table, &Resolver()});
    return chain;
}

// Closes a POSIX file descriptor.
class Descriptor {
public:
    explicit Descriptor(int fd) : _fd(fd) {}
    ~Descriptor() {
        if (_fd >= 0) ::close(_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return _fd; }
    int Release() {
        const int fd = _fd;
        _fd = -1;
        return fd;
    }

private:
    int _fd;
};

void Check(const GameSnapshot& s) {
    if (s.Version != 1) throw Sys::InvalidDataException("The game store has an unknown version.");
    std::set<std::int32_t> ids;
    std::int32_t highest = 0;
    for (const auto& user : s.Users) {
        const std::int32_t id = user.User.UserId;
        if (id <= 0 || !ids.insert(id).second)
            throw Sys::InvalidDataException("The game store holds a repeated or invalid user id.");
        highest = std::max(highest, id);
        for (const auto& d : user.Deliveries)
            if (d.Id >= s.NextDeliveryId) throw Sys::InvalidDataException("The game store's next delivery id is in use.");
        for (const auto& d : user.DeliveryLogs)
            if (d.Id >= s.NextDeliveryId) throw Sys::InvalidDataException("The game store's next delivery id is in use.");
    }
    if (s.NextUserId <= highest || s.NextDeliveryId <= 0)
        throw Sys::InvalidDataException("The game store's next ids are not above the ids in use.");
}

}  // namespace

std::optional<GameSnapshot> GameStore::Load() const {
    RemoveTemporary();
    std::error_code error;
    if (!std::filesystem::exists(_file, error)) {
        if (error) throw Sys::IOException("The game store cannot be read.");
        return std::nullopt;
    }
    std::ifstream in(_file, std::ios::binary);
    if (!in) throw Sys::IOException("The game store cannot be read.");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw Sys::IOException("The game store cannot be read.");
    GameSnapshot snapshot;
    try {
        snapshot = Json::Deserialize<GameSnapshot>(text.str(), StoreResolver());
    } catch (const std::exception& e) {
        throw Sys::InvalidDataException(std::string("The game store is damaged: ") + e.what());
    }
    Check(snapshot);
    return snapshot;
}

std::string GameStore::Text(const GameSnapshot& snapshot) { return Json::Serialize(snapshot, StoreResolver()); }

std::filesystem::path GameStore::TemporaryFile() const {
    std::string name(1, '.');  // appended, not prefixed: g++ 12 warns falsely at -O3 for "." + string
    name.append(_file.filename().string()).append(".tmp");
    return Folder() / name;
}

std::filesystem::path GameStore::Folder() const {
    return _file.has_parent_path() ? _file.parent_path() : std::filesystem::path(".");
}

void GameStore::RemoveTemporary() const {
    std::error_code ignored;
    if (std::filesystem::remove(TemporaryFile(), ignored))
        Sys::Debug::LogWarning("devserver: removed the temporary file of a store write that did not finish");
}

bool GameStore::Save(const std::string& text) const {
    // One temporary file per store: a write cut off by a crash leaves it, the next write or start replaces or
    // removes it. It is made anew with mode 0600 (never through a link).
    const std::string temporary = TemporaryFile().string();
    ::unlink(temporary.c_str());
    Descriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.Get() < 0) throw Sys::IOException("The game store's temporary file cannot be made.");
    bool ok = true;
    for (std::size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd.Get(), text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd.Get()) == 0;
    ok = ::close(fd.Release()) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), _file.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        throw Sys::IOException("The game store cannot be written.");
    }
    // The new state is in the file now. The rename is durable only once the folder's entry is on disk; when that
    // flush fails, the state stays as written (the file and the server agree), and the failure is told.
    if (!_syncFolder(Folder())) {
        Sys::Debug::LogError("devserver: the game store's folder cannot be synced; the new state is in the file but "
                             "may not survive a power cut");
        return false;
    }
    return true;
}

bool GameStore::SyncFolder(const std::filesystem::path& folder) {
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return dir.Get() >= 0 && ::fsync(dir.Get()) == 0;
}

GameSnapshot GameState::Snapshot() const {
    GameSnapshot snapshot;
    snapshot.NextUserId = _nextUserId;
    snapshot.NextDeliveryId = _nextDeliveryId;
    snapshot.Users.reserve(_users.size());
    for (const auto& [id, user] : _users) snapshot.Users.push_back(user);
    return snapshot;
}

void GameState::Restore(GameSnapshot snapshot) {
    _users.clear();
    _sessions.clear();
    for (auto& user : snapshot.Users) {
        const std::int32_t id = user.User.UserId;
        GameUser& restored = _users[id] = std::move(user);
        // Stores made before every user had a record of each placement.
        AddMissingAdvertisements(restored);
    }
    _nextUserId = snapshot.NextUserId;
    _nextDeliveryId = snapshot.NextDeliveryId;
}

void GameState::UseStore(const std::filesystem::path& file) { UseStore(std::make_shared<const GameStore>(file)); }

void GameState::UseStore(std::shared_ptr<const GameStore> store) {
    auto loaded = store->Load();
    std::lock_guard lock(_mutex);
    if (loaded) {
        Restore(std::move(*loaded));
        _stored = GameStore::Text(Snapshot());
    } else {
        _stored.clear();
    }
    _store = std::move(store);
}

bool GameState::PersistIfChanged() {
    if (!_store) return true;
    std::string text = GameStore::Text(Snapshot());
    if (text == _stored) return true;
    try {
        // Once Save has renamed, the file holds the change: it is kept (a failed folder flush after the rename is
        // logged by Save) so that the file and the state agree.
        _store->Save(text);
        _stored = std::move(text);
        return true;
    } catch (const std::exception& e) {
        // Nothing was replaced: the file holds the state before the call, which the caller puts back.
        Sys::Debug::LogError(std::string("devserver: ") + e.what());
        return false;
    }
}

}  // namespace DevServer
