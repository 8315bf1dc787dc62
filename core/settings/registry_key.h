#pragma once

#include "platform/registry_store.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace settings {

// The registry's three roots, by the names settings code is written with.
inline constexpr platform::RegistryRoot HKEY_CLASSES_ROOT = platform::RegistryRoot::ClassesRoot;
inline constexpr platform::RegistryRoot HKEY_CURRENT_USER = platform::RegistryRoot::CurrentUser;
inline constexpr platform::RegistryRoot HKEY_LOCAL_MACHINE = platform::RegistryRoot::LocalMachine;

// Value types of the registry.
inline constexpr std::int32_t REG_SZ = 1;
inline constexpr std::int32_t REG_DWORD = 4;

// A value of either kind: type 1 writes the text form of a number, type 4 the
// number that a text spells (text that spells none is refused).
using KeyValue = std::variant<std::string, std::int32_t>;

// One open key of the registry. Every operation but OpenKey and CloseKey
// answers false at once when no key is open; none shows a message. Values may
// be of any length.
class RegistryKey {
public:
    explicit RegistryKey(platform::RegistryStore& store = platform::RegistryStore::Default());
    ~RegistryKey();
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    // Closes a key that is open first; sSubKey "" is hKey itself.
    bool OpenKey(platform::RegistryRoot hKey, const std::string& sSubKey, bool bCreate);
    // The default value of a subkey of the open key ("" for the key itself), creating the subkey.
    bool SetKeyDefaultValue(const std::string& sSubKey, const std::string& sValue);
    // Type REG_SZ or REG_DWORD; any other type writes nothing and answers true.
    bool SetKeyValue(const std::string& sName, std::int32_t nType, const KeyValue& vValue);
    // On failure sValue becomes "" and the answer is true when bIgnoreFailure;
    // otherwise sValue is left alone and the answer is false.
    bool GetKeyDefaultValue(const std::string& sSubKey, std::string& sValue, bool bIgnoreFailure);
    // As GetKeyDefaultValue; type REG_SZ gives text ("" on an ignored failure),
    // REG_DWORD a number (0); any other type reads nothing and answers true.
    bool GetKeyValue(const std::string& sName, std::int32_t nType, KeyValue& vValue, bool bIgnoreFailure);
    bool GetKeyValue(const std::string& sName, std::string& sValue, bool bIgnoreFailure);
    bool GetKeyValue(const std::string& sName, std::int32_t& nValue, bool bIgnoreFailure);
    bool DeleteKeyValue(const std::string& sName);
    // Deletes the subkey with everything below it.
    bool DeleteKey(const std::string& sSubKey);
    // The name of the subkey at nIndex (from 0, in creation order); "" and false past the last.
    bool EnumKey(std::int32_t nIndex, std::string& sName);
    bool CloseKey();

    bool IsOpen() const { return open_; }

    // Why a read through this key could not read the registry at all (the
    // first time it happened in the key's life), as against a key or value
    // that is missing; nothing while every read could read.
    const std::optional<std::string>& ReadFailure() const { return readFailure_; }
    // Why a write through this key could not be saved (the first time it
    // happened in the key's life); nothing while every write was saved.
    const std::optional<std::string>& WriteFailure() const { return writeFailure_; }
    // The values set or deleted through this key, and how many of them the
    // registry could not save.
    int ValuesWritten() const { return valuesWritten_; }
    int ValuesNotSaved() const { return valuesNotSaved_; }
    // Why a key that OpenKey would not open could not be made or looked for.
    const std::optional<std::string>& OpenFailure() const { return writeFailure_ ? writeFailure_ : readFailure_; }
    // Why values cannot be written into the open key though it reads; nothing when they can.
    std::optional<std::string> WhyValuesCannotBeWritten() const;

private:
    std::string PathOf(const std::string& sSubKey) const;
    std::optional<platform::RegistryValue> ReadValue(const std::string& path, const std::string& name);
    void NoteReadFailure();
    // Gives written back, noting the store's reason when it is false.
    bool NoteWrite(bool written);
    // The same for a write of a value, counted.
    bool NoteValueWrite(bool written);

    platform::RegistryStore& store_;
    bool open_ = false;
    platform::RegistryRoot root_ = platform::RegistryRoot::CurrentUser;
    std::string path_;
    std::optional<std::string> readFailure_;
    std::optional<std::string> writeFailure_;
    int valuesWritten_ = 0;
    int valuesNotSaved_ = 0;
};

} // namespace settings
