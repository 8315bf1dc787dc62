/*
 * Wraps a registry store as one open key at a time. OpenKey records a root and a path; every read,
 * write, delete or enumeration then works relative to them and returns false while nothing is
 * open. Values pass between text and a 32-bit number as the requested type needs. Each operation
 * also records the store's first read failure and first write failure, and counts value writes
 * attempted and failed, so callers can later report why settings were not saved.
 */
#include "registry_key.h"

#include <charconv>
#include <limits>
#include <optional>

namespace settings {

namespace {

bool NamesAKey(const std::string& keyPath)
{
    // A path that is empty or all backslashes names the open key itself, so DeleteKey refuses it.
    return keyPath.find_first_not_of('\\') != std::string::npos;
}

std::string TextOf(const platform::RegistryValue& value)
{
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    // A stored DWORD is shown as signed: 4294967295 reads back as "-1".
    return std::to_string(static_cast<std::int32_t>(std::get<std::uint32_t>(value)));
}

// A whole decimal number of 32 bits, blanks around it allowed.
std::optional<std::int32_t> NumberIn(const std::string& text)
{
    // Only spaces are trimmed; tabs or a leading "+" make the text not a number.
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    if (first == std::string::npos)
        return std::nullopt;
    std::int64_t number = 0;
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    const auto [stop, error] = std::from_chars(begin, end, number);
    // Parsing into 64 bits catches overflow: "3000000000" parses but exceeds the 32-bit range and
    // is refused, as is "12ab", where parsing stops early.
    if (error != std::errc() || stop != end || number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(number);
}

std::optional<std::int32_t> NumberOf(const platform::RegistryValue& value)
{
    if (const auto* number = std::get_if<std::uint32_t>(&value))
        return static_cast<std::int32_t>(*number);
    return NumberIn(std::get<std::string>(value));
}

std::optional<std::int32_t> NumberOf(const KeyValue& value)
{
    if (const auto* number = std::get_if<std::int32_t>(&value))
        return *number;
    return NumberIn(std::get<std::string>(value));
}

std::string TextOf(const KeyValue& value)
{
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    return std::to_string(std::get<std::int32_t>(value));
}

} // namespace

RegistryKey::RegistryKey(platform::RegistryStore& store) : store_(store) {}

RegistryKey::~RegistryKey()
{
    CloseKey();
}

std::string RegistryKey::PathOf(const std::string& sSubKey) const
{
    // Empty parts add no separator: path "Soft" with subkey "Sub" gives "Soft\Sub".
    if (path_.empty())
        return sSubKey;
    if (sSubKey.empty())
        return path_;
    return path_ + "\\" + sSubKey;
}

void RegistryKey::NoteReadFailure()
{
    // Only the first failure is kept, so later calls cannot overwrite it.
    if (!readFailure_)
        readFailure_ = store_.LastReadFailure();
}

bool RegistryKey::NoteWrite(bool written)
{
    if (!written && !writeFailure_)
        writeFailure_ = store_.LastWriteFailure();
    return written;
}

bool RegistryKey::NoteValueWrite(bool written)
{
    // A value that was not there to delete was not written at all.
    const bool failed = !written && store_.LastWriteFailure();
    // Deleting a missing value counts as neither written nor failed. Every other attempt counts
    // toward valuesWritten_, and failures also count toward valuesNotSaved_.
    if (written || failed)
        ++valuesWritten_;
    if (failed)
        ++valuesNotSaved_;
    return NoteWrite(written);
}

std::optional<platform::RegistryValue> RegistryKey::ReadValue(const std::string& path, const std::string& name)
{
    auto value = store_.GetValue(root_, path, name);
    NoteReadFailure();
    return value;
}

bool RegistryKey::OpenKey(platform::RegistryRoot hKey, const std::string& sSubKey, bool bCreate)
{
    // Opening again closes the current key first.
    if (open_ && !CloseKey())
        return false;
    const bool exists = store_.KeyExists(hKey, sSubKey);
    NoteReadFailure();
    // A key that could not be looked for is not made afresh over one that may be there.
    if (!exists && (!bCreate || store_.LastReadFailure() || !NoteWrite(store_.CreateKey(hKey, sSubKey))))
        return false;
    // The key becomes current only once it exists or has been created; on failure the key that was
    // open before stays closed.
    root_ = hKey;
    path_ = sSubKey;
    open_ = true;
    return true;
}

bool RegistryKey::SetKeyDefaultValue(const std::string& sSubKey, const std::string& sValue)
{
    if (!open_)
        return false;
    const std::string path = PathOf(sSubKey);
    // The subkey is created first so a default value can be set on a key that did not exist; the
    // two steps count as one value write.
    return NoteValueWrite(store_.CreateKey(root_, path) && store_.SetValue(root_, path, "", sValue));
}

bool RegistryKey::SetKeyValue(const std::string& sName, std::int32_t nType, const KeyValue& vValue)
{
    if (!open_)
        return false;
    if (nType == REG_SZ)
        return NoteValueWrite(store_.SetValue(root_, path_, sName, TextOf(vValue)));
    if (nType == REG_DWORD) {
        const auto number = NumberOf(vValue);
        // Text that is not a whole 32-bit number writes nothing and returns false, without
        // counting a write.
        return number && NoteValueWrite(store_.SetValue(root_, path_, sName, static_cast<std::uint32_t>(*number)));
    }
    // A type other than REG_SZ or REG_DWORD writes nothing and returns true.
    return true;
}

bool RegistryKey::GetKeyDefaultValue(const std::string& sSubKey, std::string& sValue, bool bIgnoreFailure)
{
    if (!open_)
        return false;
    if (const auto value = ReadValue(PathOf(sSubKey), "")) {
        sValue = TextOf(*value);
        return true;
    }
    if (bIgnoreFailure)
        sValue.clear();
    // With bIgnoreFailure, a missing value clears the output and succeeds; without it, the output
    // keeps its old contents.
    return bIgnoreFailure;
}

bool RegistryKey::GetKeyValue(const std::string& sName, std::int32_t nType, KeyValue& vValue,
                              bool bIgnoreFailure)
{
    if (!open_)
        return false;
    if (nType == REG_SZ) {
        std::string text;
        const bool read = GetKeyValue(sName, text, bIgnoreFailure);
        if (read)
            vValue = text;
        return read;
    }
    if (nType == REG_DWORD) {
        std::int32_t number = 0;
        const bool read = GetKeyValue(sName, number, bIgnoreFailure);
        if (read)
            vValue = number;
        return read;
    }
    return true;
}

bool RegistryKey::GetKeyValue(const std::string& sName, std::string& sValue, bool bIgnoreFailure)
{
    if (!open_)
        return false;
    if (const auto value = ReadValue(path_, sName)) {
        sValue = TextOf(*value);
        return true;
    }
    if (bIgnoreFailure)
        sValue.clear();
    return bIgnoreFailure;
}

bool RegistryKey::GetKeyValue(const std::string& sName, std::int32_t& nValue, bool bIgnoreFailure)
{
    if (!open_)
        return false;
    if (const auto value = ReadValue(path_, sName)) {
        if (const auto number = NumberOf(*value)) {
            nValue = *number;
            return true;
        }
    }
    if (bIgnoreFailure)
        nValue = 0;
    return bIgnoreFailure;
}

bool RegistryKey::DeleteKeyValue(const std::string& sName)
{
    return open_ && NoteValueWrite(store_.DeleteValue(root_, path_, sName));
}

bool RegistryKey::DeleteKey(const std::string& sSubKey)
{
    return open_ && NamesAKey(sSubKey) && NoteWrite(store_.DeleteKey(root_, PathOf(sSubKey)));
}

bool RegistryKey::EnumKey(std::int32_t nIndex, std::string& sName)
{
    if (!open_)
        return false;
    // The subkey list is fetched afresh on every call, so indexes follow any changes made in
    // between.
    const auto names = store_.SubKeyNames(root_, path_);
    NoteReadFailure();
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= names.size()) {
        sName.clear();
        return false;
    }
    sName = names[static_cast<std::size_t>(nIndex)];
    return true;
}

std::optional<std::string> RegistryKey::WhyValuesCannotBeWritten() const
{
    if (!open_)
        return std::nullopt;
    // Asks the store why the open key cannot be written; there is no answer while no key is open.
    return store_.WhyKeyCannotBeWritten(root_, path_);
}

bool RegistryKey::CloseKey()
{
    // Closing only forgets the path; root_ and the recorded failures remain for later reporting.
    if (!open_)
        return false;
    open_ = false;
    path_.clear();
    return true;
}

} // namespace settings
