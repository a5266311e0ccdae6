#include "platform/host/host_sdk.h"

#include "platform/store/storage.h"

namespace bs {

HostSdk* HostSdk::instance() {
    Engine* e = Engine::current();
    return e ? e->module<HostSdk>() : nullptr;
}

// The simulated host keeps no store of its own: the engine's is the one.
int HostStorage::GetInt(std::string_view key, int defaultValue, int min, int max) {
    return Engine::instance().storage().GetInt(key, defaultValue, min, max);
}
void HostStorage::SetInt(std::string_view key, int value) { Engine::instance().storage().SetInt(key, value); }
std::string HostStorage::GetString(std::string_view key, std::string_view defaultValue) {
    return Engine::instance().storage().GetString(key, defaultValue);
}
void HostStorage::SetString(std::string_view key, std::string_view value) {
    Engine::instance().storage().SetString(key, value);
}
void HostStorage::SetAll(const StoreEntries& entries) { Engine::instance().storage().SetAll(entries); }
void HostStorage::SetAllWithNextChange(const StoreEntries& entries) {
    Engine::instance().storage().SetAllWithNextChange(entries);
}
bool HostStorage::HasKey(std::string_view key) { return Engine::instance().storage().HasKey(key); }
void HostStorage::DeleteKey(std::string_view key) { Engine::instance().storage().DeleteKey(key); }
bool HostStorage::Flush(std::chrono::milliseconds wait) { return Engine::instance().storage().Flush(wait); }

}  // namespace bs
